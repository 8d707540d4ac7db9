#pragma once
// The handle of a running tween sequence (see Tween.h): adds steps and settings, reports
// whether it still runs, and kills it. Copies share the one sequence; a default-constructed
// handle names none. Dropping every handle does not stop the sequence.
//
// Steps play one after the other. With loopYoyo the whole sequence then plays backwards to
// its start and forwards again, forever; delay() waits once, before the first pass.

#include "engine/core/Math.h"

#include <functional>
#include <memory>

namespace engine {

enum class Ease;
struct TweenRun;

class TweenSequence {
public:
    TweenSequence() = default;

    // ---- Steps (appended to the end) -------------------------------------------------------
    /// Scales the owner (Transform::localScale) to `to` over `seconds`.
    TweenSequence& scaleTo(Vec3 to, float seconds);
    /// Scales the owner's x and y to `to` (z is kept).
    TweenSequence& scaleTo(float to, float seconds);
    /// Fades the owner's SpriteRenderer to `opacity` (0..1).
    TweenSequence& fadeTo(float opacity, float seconds);
    /// Tweens the float read by `get` and written by `set` to `to`.
    TweenSequence& valueTo(std::function<float()> get, std::function<void(float)> set, float to,
                           float seconds);
    /// Waits `seconds` between steps (played in every pass, backwards too).
    TweenSequence& wait(float seconds);

    // ---- Settings --------------------------------------------------------------------------
    /// The easing of the step added last (linear until set).
    TweenSequence& ease(Ease e);
    /// Waits `seconds` before the first pass only.
    TweenSequence& delay(float seconds);
    /// Plays forwards and backwards without end.
    TweenSequence& loopYoyo();
    /// Called once when the sequence has played to its end (never for an endless loop, nor
    /// when it is killed or its owner destroyed). It may start new tweens.
    TweenSequence& onComplete(std::function<void()> done);

    // ---- Control ---------------------------------------------------------------------------
    /// True while the sequence runs: started, not finished, not killed, its owner alive.
    bool isActive() const;
    /// Stops the sequence where it stands.
    void kill();

private:
    friend class Tween;
    friend class Tweener;
    explicit TweenSequence(std::shared_ptr<TweenRun> run) : run_(std::move(run)) {}
    std::shared_ptr<TweenRun> run_;
};

} // namespace engine
