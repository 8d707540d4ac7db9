/*
 * Fires an animator trigger each time a countdown runs out. Update alone drives the timer, and
 * AnimationFinish only sends the animator back to rest, so the interval runs from play to play,
 * not from the end of a clip.
 */
#include "screens/ObjectAnimatedCD.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <spdlog/spdlog.h>

namespace {
constexpr const char* kPlayTrigger = "PLAY";
constexpr const char* kRestTrigger = "NONE";
} // namespace

void ObjectAnimatedCD::Start() {
    animator_ = engine::Handle<engine::Animator>(gameObject().get<engine::Animator>());
    if (!animator_)
        spdlog::error("{}: no Animator to play; add one whose controller has the triggers "
                      "PLAY and NONE",
                      describe());
    // The first play comes after a full interval.
    delayAux = delay;
}

void ObjectAnimatedCD::Update() {
    delayAux -= engine::Time::deltaTime();
    if (delayAux < 0.0f) {
        if (engine::Animator* anim = animator_.get())
            anim->setTrigger(kPlayTrigger);
        delayAux = delay;
    }
}

void ObjectAnimatedCD::AnimationFinish() {
    if (engine::Animator* anim = animator_.get())
        anim->setTrigger(kRestTrigger);
}
