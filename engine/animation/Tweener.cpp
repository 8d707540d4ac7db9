/*
 * Plays the tween runs frame by frame. update() hands each live run its time step, advance() moves
 * the run's position through its steps, begin() captures a step's start value once, and apply()
 * writes the value for a given progress to the owner. finish() marks the end and makes the
 * on-complete call; complete() jumps there directly. Runs are shared with their TweenSequence
 * handles, and ended ones leave the list only at the end of update(), so callbacks may start or
 * kill runs while the loop is under way.
 */
#include "engine/animation/Tweener.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
// The ends return the stored values themselves, since from + (to - from) can miss `to` by a
// rounding error. Halfway from 2 to 6 with InQuad gives 2 + 4 * 0.25 = 3.
float lerpEased(float from, float to, float progress, Ease ease) {
    if (progress <= 0.0f)
        return from;
    if (progress >= 1.0f)
        return to;
    return from + (to - from) * applyEase(ease, progress);
}
} // namespace

TweenSequence Tweener::start(GameObject& owner) {
    auto run = std::make_shared<TweenRun>();
    run->owner = Handle<GameObject>(&owner);
    // The list and the handle share the run, so it plays on when the caller drops the handle.
    runs_.push_back(run);
    return TweenSequence(std::move(run));
}

// Marks the runs without erasing them, so a callback that calls this during update() does not
// shift the indices of the loop there. Comparing addresses needs no access to the owner.
void Tweener::killAll(const GameObject& owner) {
    for (auto& r : runs_)
        if (r->owner.address() == &owner)
            r->killed = true;
}

std::size_t Tweener::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(runs_.begin(), runs_.end(), [](const auto& r) { return !r->ended(); }));
}

void Tweener::update(float dt, float unscaledDt) {
    // Index loop over the sequences present now: an on-complete call may start new ones,
    // which wait for the next update.
    const std::size_t n = runs_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The reference is to the run and not to the list entry, so it stays valid when a callback
        // starts a tween and the vector grows.
        TweenRun& run = *runs_[i];
        if (run.ended())
            continue;
        const GameObject* owner = run.owner.get();
        if (!owner || !owner->isLive()) {
            run.killed = true; // the object is gone: so is its tween
            continue;
        }
        const float step = run.unscaled ? unscaledDt : dt;
        // A step of zero, as in a paused game, leaves the run untouched: its first step does not
        // even read its start value.
        if (step > 0)
            advance(run, step);
    }
    // A handle that is still held keeps its run after this, so completedLoops() goes on answering.
    runs_.erase(
        std::remove_if(runs_.begin(), runs_.end(), [](const auto& r) { return r->ended(); }),
        runs_.end());
}

// Called once per step, on its first play. By then the steps before it have written their end
// values, so a second scale step starts where the first one stopped. Later passes reuse the
// captured values, which keeps loops from drifting.
void Tweener::begin(TweenRun& run, TweenStep& step) {
    step.started = true;
    GameObject& owner = *run.owner;
    switch (step.kind) {
    case TweenStep::Kind::Scale:
        step.scaleFrom = owner.transform.localScale;
        // With both ends equal, the interpolation in apply() holds z still.
        if (step.keepZ)
            step.scaleTo.z = step.scaleFrom.z;
        break;
    case TweenStep::Kind::Fade:
        // The sprite takes precedence; a graphic is looked up only when there is none. With
        // neither, both handles stay empty and apply() writes nothing.
        step.sprite = owner.get<SpriteRenderer>();
        if (!step.sprite)
            step.graphic = owner.get<UiGraphic>();
        if (step.sprite)
            step.valueFrom = step.sprite->color.opacity();
        else if (step.graphic)
            step.valueFrom = step.graphic->color.opacity();
        else
            spdlog::error("{}: a fade tween found nothing to fade; give the object a "
                          "SpriteRenderer or a user-interface Image or Text, or fade another "
                          "picture with Tween::value",
                          owner.path());
        break;
    case TweenStep::Kind::Move:
        step.rect = owner.get<UiRect>();
        step.moveFrom = step.rect ? step.rect->position : owner.transform.localPosition.xy();
        break;
    case TweenStep::Kind::Value:
        step.valueFrom = step.get ? step.get() : 0.0f;
        break;
    case TweenStep::Kind::Wait:
        break;
    }
}

// `progress` is the linear share of the step's time, 0 at its start and 1 at its end; the easing
// is applied here. A backwards pass needs no case of its own, as it simply comes in with falling
// progress.
void Tweener::apply(TweenRun& run, TweenStep& step, float progress) {
    switch (step.kind) {
    case TweenStep::Kind::Scale: {
        const Vec3 a = step.scaleFrom, b = step.scaleTo;
        run.owner->transform.localScale = {lerpEased(a.x, b.x, progress, step.ease),
                                           lerpEased(a.y, b.y, progress, step.ease),
                                           lerpEased(a.z, b.z, progress, step.ease)};
        break;
    }
    case TweenStep::Kind::Fade: {
        const float opacity = lerpEased(step.valueFrom, step.valueTo, progress, step.ease);
        if (SpriteRenderer* r = step.sprite.get())
            r->color.setOpacity(opacity);
        else if (UiGraphic* g = step.graphic.get())
            g->color.setOpacity(opacity);
        break;
    }
    case TweenStep::Kind::Move: {
        const Vec2 p{lerpEased(step.moveFrom.x, step.moveTo.x, progress, step.ease),
                     lerpEased(step.moveFrom.y, step.moveTo.y, progress, step.ease)};
        if (UiRect* rect = step.rect.get())
            rect->position = p;
        else if (!step.rect.address()) // not a UI element (one whose UiRect is gone: nothing)
            run.owner->transform.localPosition = {p, run.owner->transform.localPosition.z};
        break;
    }
    case TweenStep::Kind::Value:
        if (step.set)
            step.set(lerpEased(step.valueFrom, step.valueTo, progress, step.ease));
        break;
    case TweenStep::Kind::Wait:
        break;
    }
}

// The flag is set before the call, so a complete() or update made from inside the callback finds
// the run ended and does not finish it twice. The function is moved out of the run first and lives
// in `done` while it executes. A std::exception is logged here, so the remaining runs still get
// their update.
void Tweener::finish(TweenRun& run) {
    run.finished = true;
    if (auto done = std::move(run.onComplete)) {
        try {
            done();
        } catch (const std::exception& e) {
            const GameObject* owner = run.owner.get();
            spdlog::error("{}: a tween's on-complete call failed: {}",
                          owner ? owner->path() : std::string("(destroyed object)"), e.what());
        }
    }
}

void Tweener::complete(TweenRun& run) {
    if (run.ended())
        return;
    const GameObject* owner = run.owner.get();
    if (!owner || !owner->isLive()) {
        run.killed = true;
        return;
    }
    // An even number of yoyo passes ends back at the start; everything else at the end.
    const bool atStart = run.loopType == LoopType::Yoyo && !run.endless() && run.loops % 2 == 0;
    if (atStart) {
        // Last step first: where several steps change the same property, the first step writes
        // last and leaves the value from before the sequence.
        for (auto s = run.steps.rbegin(); s != run.steps.rend(); ++s) {
            if (!s->started)
                begin(run, *s);
            apply(run, *s, 0.0f);
        }
    } else {
        // In playing order, so a step not yet started reads the end value of the step before it,
        // and the last step to touch a property decides the result.
        for (auto& s : run.steps) {
            if (!s.started)
                begin(run, s);
            apply(run, s, 1.0f);
        }
    }
    run.delay = 0.0f;
    run.passesDone = run.endless() ? run.passesDone + 1 : run.loops;
    // A setter called by apply() above may already have ended the run.
    if (!run.ended())
        finish(run);
}

// Spends `dt` seconds on the run: first on the delay, then on whole cycles that can be skipped,
// then step by step until the time is used up or the run ends.
void Tweener::advance(TweenRun& run, float dt) {
    if (run.delay > 0) {
        run.delay -= dt;
        if (run.delay > 0)
            return;
        // With 0.25 s to wait and a frame of 0.4 s, delay becomes -0.15 and 0.15 s is left to
        // play.
        dt = -run.delay; // what is left of this frame after the wait
        run.delay = 0;
    }
    float total = 0.0f;
    for (const auto& s : run.steps)
        total += s.duration;
    // An endless run ends here too. Without any duration the loop below would use up no time and
    // never return.
    if (!(total > 0)) {
        // Nothing to play over time (no steps, or all instant): land on the end values.
        complete(run);
        return;
    }
    // Whole cycles within one frame (a long frame on a short loop) end where they began:
    // count them without playing them, but leave the last pass to be played.
    const int perCycle = run.loopType == LoopType::Yoyo ? 2 : 1;
    const float cycle = total * static_cast<float>(perCycle);
    if (dt >= cycle && run.loops != 1) {
        long long whole = static_cast<long long>(std::floor(dt / cycle));
        // One pass is always left over, so that the end values are really written. Restart with 5
        // loops of 1 s and dt = 10: ten cycles fit, but only 4 are skipped. Yoyo with 4 loops
        // skips (4 - 0 - 1) / 2 = 1 cycle, which is two passes.
        if (!run.endless())
            whole = std::min<long long>(whole, (run.loops - run.passesDone - 1) / perCycle);
        if (whole > 0) {
            dt -= static_cast<float>(whole) * cycle;
            const long long done = run.passesDone + whole * perCycle;
            // The cap keeps the count of an endless run within the range of int.
            run.passesDone = static_cast<int>(std::min<long long>(done, 1'000'000'000));
        }
    }

    for (;;) {
        TweenStep& step = run.steps[run.current];
        if (!step.started)
            begin(run, step);
        const float left = run.backwards ? run.local : step.duration - run.local;
        // Strictly less, so a step without duration never gets here and the division below has a
        // positive divisor. Such a step falls through and lands on its end at once.
        if (dt < left) {
            run.local += run.backwards ? -dt : dt;
            apply(run, step, run.local / step.duration);
            return;
        }
        // The step reaches its end (or its start, going back) in this frame.
        dt -= left;
        // Landing exactly on the end, before moving on, gives the next step's begin() the right
        // start value even when one frame crosses several steps.
        run.local = run.backwards ? 0.0f : step.duration;
        apply(run, step, run.backwards ? 0.0f : 1.0f);
        if (run.ended())
            return; // a setter killed or completed the sequence
        if (!run.backwards && run.current + 1 < run.steps.size()) {
            ++run.current;
            run.local = 0.0f;
            continue;
        }
        if (run.backwards && run.current > 0) {
            --run.current;
            run.local = run.steps[run.current].duration;
            continue;
        }
        // A pass ends here.
        ++run.passesDone;
        if (!run.endless() && run.passesDone >= run.loops) {
            finish(run);
            return;
        }
        if (run.loopType == LoopType::Yoyo) {
            // `current` and `local` stay as they are: local already equals the duration of the
            // last step, or 0 on the first, which is where the opposite direction begins.
            run.backwards = !run.backwards; // turn round on the step that ended the pass
        } else {
            // Back to the start values, last step first, and play forwards again.
            for (auto s = run.steps.rbegin(); s != run.steps.rend(); ++s)
                if (s->started)
                    apply(run, *s, 0.0f);
            run.current = 0;
            run.local = 0.0f;
        }
    }
}

} // namespace engine
