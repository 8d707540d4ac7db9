#pragma once
// Tweens: values of an object changed smoothly over time, in sequences of steps (tweeny's
// easing curves). The functions below start a sequence on an object and return its handle,
// which adds more steps and settings in the same statement:
//
//     using engine::Tween; using engine::Ease;
//     Tween::scale(button, 0.6f, 0.5f).delay(1.0f).loopYoyo();           // pulse forever
//     Tween::fade(popup, 1.0f, 2.0f).ease(Ease::OutQuint).fadeTo(0.0f, 1.0f);
//     Tween::scale(menuIcon, 1.1f, 0.7f).loopYoyo().unscaledTime();      // pulses when paused
//     Tween::move(banner, {0, -80}, 0.4f).ease(Ease::OutBack).onComplete([] { ... });
//     Tween::value(owner, [img] { return img->fillAmount; },
//                  [img](float f) { img->fillAmount = f; }, 1.0f, 3.0f);
//
// A sequence belongs to the object it was started on: it ends (without its on-complete call)
// as soon as that object is destroyed, and never touches it again. It advances in the
// animation phase of the frame with scaled game time, so a paused game holds it and double
// speed doubles it, unless it was set to unscaledTime(). A step's start value is read when
// the step first plays; its end points are exact (a step ends on its target value, a yoyo
// returns exactly to its start value).

#include "engine/animation/TweenSequence.h"
#include "engine/core/Math.h"

#include <functional>
#include <string_view>

namespace engine {

class GameObject;

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack, ///< overshoots the target a little, then settles on it
    InOutBack,
};

/// Eased progress for `t` in 0..1 (tweeny's curves); exactly 0 at 0 and exactly 1 at 1.
float applyEase(Ease ease, float t);

class Tween {
public:
    /// An empty sequence on `owner`, to which steps are added.
    static TweenSequence sequence(GameObject& owner);
    /// Scales `target` (Transform::localScale) to `to` over `seconds`.
    static TweenSequence scale(GameObject& target, Vec3 to, float seconds);
    /// Scales x and y to `to` (z is kept).
    static TweenSequence scale(GameObject& target, float to, float seconds);
    /// Fades the picture of `target` (its SpriteRenderer, or else its user-interface Image or
    /// Text) to `opacity` (0 transparent .. 1 opaque).
    static TweenSequence fade(GameObject& target, float opacity, float seconds);
    /// Moves `target` to `to`: a user-interface element its UiRect position (px), any other
    /// object its local position (world units). See TweenSequence::moveTo.
    static TweenSequence move(GameObject& target, Vec2 to, float seconds);
    /// Tweens any float read by `get` (when the step starts) and written by `set`, e.g. the
    /// fill of a gauge. `owner` bounds the lifetime: `set` is not called after `owner` has
    /// been destroyed, so it may refer to anything that lives as long (its components).
    static TweenSequence value(GameObject& owner, std::function<float()> get,
                               std::function<void(float)> set, float to, float seconds);
    /// Ends every sequence of `owner` at once, where it stands, without on-complete calls.
    static void killAll(GameObject& owner);
};

} // namespace engine
