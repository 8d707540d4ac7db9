#pragma once
// Scenery that plays an animation at a fixed interval: birds that take off from a roof, a
// windmill's gust, a fountain's splash. Every `delay` seconds of scaled game time it fires
// the animator trigger "PLAY"; the animation calls AnimationFinish() when it ends (an
// "onEnd" of its clip), which fires "NONE" to take it back to its resting state. A paused
// game holds the interval; double speed halves it.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Animator;
}

class ObjectAnimatedCD : public engine::Component {
public:
    /// Seconds between two plays.
    float delay = 5.0f;
    /// Seconds left until the next play.
    float delayAux = 0.0f;

    /// When the object starts: takes its animator and fills the interval.
    void Start() override;
    /// Every frame: counts the interval down and fires "PLAY" when it runs out.
    void Update() override;
    /// Called by the animation when its clip ends: fires "NONE".
    void AnimationFinish();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("delay", &ObjectAnimatedCD::delay).field("delayAux", &ObjectAnimatedCD::delayAux);
        t.method("AnimationFinish", &ObjectAnimatedCD::AnimationFinish);
    }

private:
    engine::Handle<engine::Animator> animator_;
};
