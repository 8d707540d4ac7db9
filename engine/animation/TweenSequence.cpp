/*
 * Builds and controls one tween run through a shared pointer to it. The step methods append to the
 * run's list and store the target only; Tweener reads the start value when the step first plays.
 * The settings change the run as a whole, except ease(), which changes the last step. With an
 * empty handle they do nothing, and the queries report an inactive sequence with no passes.
 */
#include "engine/animation/TweenSequence.h"

#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"

namespace engine {

// The returned pointer holds only until the next append, since a growing vector may move its
// steps; the callers fill the step in at once.
TweenStep* TweenSequence::append(float seconds) {
    if (!run_)
        return nullptr;
    TweenStep& s = run_->steps.emplace_back();
    s.duration = seconds > 0 ? seconds : 0.0f; // a negative duration counts as none
    return &s;
}

TweenSequence& TweenSequence::scaleTo(Vec3 to, float seconds) {
    if (TweenStep* s = append(seconds)) {
        s->kind = TweenStep::Kind::Scale;
        s->scaleTo = to;
    }
    return *this;
}

TweenSequence& TweenSequence::scaleTo(float to, float seconds) {
    if (TweenStep* s = append(seconds)) {
        s->kind = TweenStep::Kind::Scale;
        // This z is a placeholder: keepZ makes Tweener::begin() replace it with the z the owner
        // has at that moment.
        s->scaleTo = Vec3{to, to, to};
        s->keepZ = true;
    }
    return *this;
}

TweenSequence& TweenSequence::fadeTo(float opacity, float seconds) {
    if (TweenStep* s = append(seconds)) {
        s->kind = TweenStep::Kind::Fade;
        s->valueTo = opacity;
    }
    return *this;
}

TweenSequence& TweenSequence::moveTo(Vec2 to, float seconds) {
    if (TweenStep* s = append(seconds)) {
        s->kind = TweenStep::Kind::Move;
        s->moveTo = to;
    }
    return *this;
}

TweenSequence& TweenSequence::valueTo(std::function<float()> get, std::function<void(float)> set,
                                      float to, float seconds) {
    if (TweenStep* s = append(seconds)) {
        s->kind = TweenStep::Kind::Value;
        s->valueTo = to;
        s->get = std::move(get);
        s->set = std::move(set);
    }
    return *this;
}

TweenSequence& TweenSequence::wait(float seconds) {
    if (TweenStep* s = append(seconds))
        s->kind = TweenStep::Kind::Wait;
    return *this;
}

TweenSequence& TweenSequence::ease(Ease e) {
    if (run_ && !run_->steps.empty())
        run_->steps.back().ease = e;
    return *this;
}

TweenSequence& TweenSequence::delay(float seconds) {
    if (run_)
        run_->delay = seconds > 0 ? seconds : 0.0f;
    return *this;
}

TweenSequence& TweenSequence::loops(int count, LoopType type) {
    if (run_) {
        // Every count below 1 is stored as kEndless, so loops(0) repeats without end rather than
        // playing nothing.
        run_->loops = count < 1 ? kEndless : count;
        run_->loopType = type;
    }
    return *this;
}

TweenSequence& TweenSequence::loopYoyo() {
    return loops(kEndless, LoopType::Yoyo);
}

TweenSequence& TweenSequence::unscaledTime(bool on) {
    if (run_)
        run_->unscaled = on;
    return *this;
}

TweenSequence& TweenSequence::onComplete(std::function<void()> done) {
    if (run_)
        run_->onComplete = std::move(done);
    return *this;
}

// The owner is checked as well as the flags, because a run whose owner has died is marked killed
// only by a later update.
bool TweenSequence::isActive() const {
    if (!run_ || run_->ended())
        return false;
    const GameObject* owner = run_->owner.get();
    return owner && owner->isLive();
}

int TweenSequence::completedLoops() const {
    return run_ ? run_->passesDone : 0;
}

void TweenSequence::kill() {
    // Only the flag is set here; the tweener removes the run from its list in its next update.
    if (run_)
        run_->killed = true;
}

void TweenSequence::complete() {
    if (run_)
        Tweener::complete(*run_);
}

} // namespace engine
