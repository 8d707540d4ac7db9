#include "engine/animation/Tweener.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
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
    runs_.push_back(run);
    return TweenSequence(std::move(run));
}

void Tweener::killAll(const GameObject& owner) {
    for (auto& r : runs_)
        if (r->owner.address() == &owner)
            r->killed = true;
}

std::size_t Tweener::activeCount() const {
    return std::count_if(runs_.begin(), runs_.end(),
                         [](const auto& r) { return !r->finished && !r->killed; });
}

void Tweener::update(float dt) {
    // Index loop over the sequences present now: an on-complete call may start new ones.
    const std::size_t n = runs_.size();
    for (std::size_t i = 0; i < n; ++i) {
        TweenRun& run = *runs_[i];
        if (run.finished || run.killed)
            continue;
        const GameObject* owner = run.owner.get();
        if (!owner || !owner->isLive()) {
            run.killed = true; // the object is gone: so is its tween
            continue;
        }
        advance(run, dt);
    }
    runs_.erase(std::remove_if(runs_.begin(), runs_.end(),
                               [](const auto& r) { return r->finished || r->killed; }),
                runs_.end());
}

void Tweener::begin(TweenRun& run, TweenStep& step) {
    step.started = true;
    GameObject& owner = *run.owner;
    switch (step.kind) {
    case TweenStep::Kind::Scale:
        step.scaleFrom = owner.transform.localScale;
        if (step.keepZ)
            step.scaleTo.z = step.scaleFrom.z;
        break;
    case TweenStep::Kind::Fade:
        step.sprite = owner.get<SpriteRenderer>();
        if (step.sprite)
            step.valueFrom = step.sprite->color.opacity();
        else
            spdlog::error("{}: a fade tween needs a SpriteRenderer on this object; fade other "
                          "pictures with Tween::value and a setter",
                          owner.path());
        break;
    case TweenStep::Kind::Value:
        step.valueFrom = step.get ? step.get() : 0.0f;
        break;
    case TweenStep::Kind::Wait:
        break;
    }
}

void Tweener::apply(TweenRun& run, TweenStep& step, float progress) {
    switch (step.kind) {
    case TweenStep::Kind::Scale: {
        const Vec3 a = step.scaleFrom, b = step.scaleTo;
        run.owner->transform.localScale = {lerpEased(a.x, b.x, progress, step.ease),
                                           lerpEased(a.y, b.y, progress, step.ease),
                                           lerpEased(a.z, b.z, progress, step.ease)};
        break;
    }
    case TweenStep::Kind::Fade:
        if (SpriteRenderer* r = step.sprite.get())
            r->color.setOpacity(lerpEased(step.valueFrom, step.valueTo, progress, step.ease));
        break;
    case TweenStep::Kind::Value:
        if (step.set)
            step.set(lerpEased(step.valueFrom, step.valueTo, progress, step.ease));
        break;
    case TweenStep::Kind::Wait:
        break;
    }
}

void Tweener::advance(TweenRun& run, float dt) {
    if (run.delay > 0) {
        run.delay -= dt;
        if (run.delay > 0)
            return;
        dt = -run.delay; // what is left of this frame after the wait
        run.delay = 0;
    }
    auto finish = [&] {
        run.finished = true;
        if (auto done = std::move(run.onComplete)) {
            try {
                done();
            } catch (const std::exception& e) {
                spdlog::error("{}: a tween's on-complete call failed: {}", run.owner->path(),
                              e.what());
            }
        }
    };
    float total = 0.0f;
    for (const auto& s : run.steps)
        total += s.duration;
    if (!(total > 0)) {
        // Nothing to play over time (no steps, or all instant): land on the end values.
        for (auto& s : run.steps) {
            if (!s.started)
                begin(run, s);
            apply(run, s, 1.0f);
        }
        finish();
        return;
    }
    if (run.yoyo && dt > 2 * total)
        dt = std::fmod(dt, 2 * total); // whole back-and-forth cycles end where they began

    for (;;) {
        TweenStep& step = run.steps[run.current];
        if (!step.started)
            begin(run, step);
        const float left = run.backwards ? run.local : step.duration - run.local;
        if (dt < left) {
            run.local += run.backwards ? -dt : dt;
            apply(run, step, run.local / step.duration);
            return;
        }
        // The step reaches its end (or its start, going back) in this frame.
        dt -= left;
        run.local = run.backwards ? 0.0f : step.duration;
        apply(run, step, run.backwards ? 0.0f : 1.0f);
        if (!run.backwards) {
            if (run.current + 1 < run.steps.size()) {
                ++run.current;
                run.local = 0.0f;
            } else if (run.yoyo) {
                run.backwards = true; // turn: replay the last step backwards
            } else {
                finish();
                return;
            }
        } else if (run.current > 0) {
            --run.current;
            run.local = run.steps[run.current].duration;
        } else {
            run.backwards = false;
        }
    }
}

} // namespace engine
