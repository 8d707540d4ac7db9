#include "engine/animation/TweenSequence.h"

#include "engine/animation/Tweener.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

namespace {
float seconds0(float s) {
    return s > 0 ? s : 0.0f; // a negative duration or delay counts as none
}
} // namespace

TweenSequence& TweenSequence::scaleTo(Vec3 to, float seconds) {
    if (run_) {
        TweenStep s;
        s.kind = TweenStep::Kind::Scale;
        s.duration = seconds0(seconds);
        s.scaleTo = to;
        run_->steps.push_back(std::move(s));
    }
    return *this;
}

TweenSequence& TweenSequence::scaleTo(float to, float seconds) {
    scaleTo(Vec3{to, to, to}, seconds);
    if (run_)
        run_->steps.back().keepZ = true;
    return *this;
}

TweenSequence& TweenSequence::fadeTo(float opacity, float seconds) {
    if (run_) {
        TweenStep s;
        s.kind = TweenStep::Kind::Fade;
        s.duration = seconds0(seconds);
        s.valueTo = opacity;
        run_->steps.push_back(std::move(s));
    }
    return *this;
}

TweenSequence& TweenSequence::valueTo(std::function<float()> get, std::function<void(float)> set,
                                      float to, float seconds) {
    if (run_) {
        TweenStep s;
        s.kind = TweenStep::Kind::Value;
        s.duration = seconds0(seconds);
        s.valueTo = to;
        s.get = std::move(get);
        s.set = std::move(set);
        run_->steps.push_back(std::move(s));
    }
    return *this;
}

TweenSequence& TweenSequence::wait(float seconds) {
    if (run_) {
        TweenStep s;
        s.kind = TweenStep::Kind::Wait;
        s.duration = seconds0(seconds);
        run_->steps.push_back(std::move(s));
    }
    return *this;
}

TweenSequence& TweenSequence::ease(Ease e) {
    if (run_ && !run_->steps.empty())
        run_->steps.back().ease = e;
    return *this;
}

TweenSequence& TweenSequence::delay(float seconds) {
    if (run_)
        run_->delay = seconds0(seconds);
    return *this;
}

TweenSequence& TweenSequence::loopYoyo() {
    if (run_)
        run_->yoyo = true;
    return *this;
}

TweenSequence& TweenSequence::onComplete(std::function<void()> done) {
    if (run_)
        run_->onComplete = std::move(done);
    return *this;
}

bool TweenSequence::isActive() const {
    if (!run_ || run_->finished || run_->killed)
        return false;
    const GameObject* owner = run_->owner.get();
    return owner && owner->isLive();
}

void TweenSequence::kill() {
    if (run_)
        run_->killed = true;
}

} // namespace engine
