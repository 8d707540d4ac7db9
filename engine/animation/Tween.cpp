/*
 * Maps each Ease to one of tweeny's curves and offers one-line ways to start a tween. Every
 * starter asks the current Engine's tweener for an empty run on the object and appends one step to
 * it, so an Engine must be current at the call. The object itself is not written to yet: that
 * happens when a later update plays the step or complete() lands it.
 */
#include "engine/animation/Tween.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"

#include <tweeny.h>

namespace engine {

// Both ends are answered before tweeny is asked, which makes them exact; in between, the back
// curves may leave 0..1. With t = 0.5, InQuad gives 0.25 and OutQuad 0.75.
float applyEase(Ease ease, float t) {
    if (t <= 0.0f)
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    using E = tweeny::easing;
    switch (ease) {
    case Ease::Linear:
        return E::linear.run(t, 0.0f, 1.0f);
    case Ease::InQuad:
        return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
        return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
        return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::InCubic:
        return E::cubicIn.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
        return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutCubic:
        return E::cubicInOut.run(t, 0.0f, 1.0f);
    case Ease::InQuint:
        return E::quinticIn.run(t, 0.0f, 1.0f);
    case Ease::OutQuint:
        return E::quinticOut.run(t, 0.0f, 1.0f);
    case Ease::InOutQuint:
        return E::quinticInOut.run(t, 0.0f, 1.0f);
    case Ease::InSine:
        return E::sinusoidalIn.run(t, 0.0f, 1.0f);
    case Ease::OutSine:
        return E::sinusoidalOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine:
        return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::InBack:
        return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
        return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InOutBack:
        return E::backInOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value that is none of the enumerators, which then runs linearly.
    return t;
}

TweenSequence Tween::sequence(GameObject& owner) {
    return Engine::current().animation().tweens().start(owner);
}

TweenSequence Tween::scale(GameObject& target, Vec3 to, float seconds) {
    return sequence(target).scaleTo(to, seconds);
}

TweenSequence Tween::scale(GameObject& target, float to, float seconds) {
    return sequence(target).scaleTo(to, seconds);
}

TweenSequence Tween::fade(GameObject& target, float opacity, float seconds) {
    return sequence(target).fadeTo(opacity, seconds);
}

TweenSequence Tween::move(GameObject& target, Vec2 to, float seconds) {
    return sequence(target).moveTo(to, seconds);
}

TweenSequence Tween::value(GameObject& owner, std::function<float()> get,
                           std::function<void(float)> set, float to, float seconds) {
    // Both functions are moved on into the step, so whatever they capture is kept by the run and
    // not by the caller.
    return sequence(owner).valueTo(std::move(get), std::move(set), to, seconds);
}

void Tween::killAll(GameObject& owner) {
    Engine::current().animation().tweens().killAll(owner);
}

} // namespace engine
