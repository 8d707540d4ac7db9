#pragma once
// The handle of a running tween sequence (see Tween.h): adds steps and settings, reports
// whether it still runs, completes or kills it. Copies share the one sequence; a
// default-constructed handle names none and ignores every call. Dropping every handle does
// not stop the sequence.
//
// Steps play one after the other; together they make one pass. delay() waits once, before
// the first pass. loops() repeats the pass: Restart plays it again from the start values,
// Yoyo plays it backwards to its start, then forwards again, and so on.

#include "engine/core/Math.h"

#include <functional>
#include <memory>

namespace engine {

enum class Ease;
struct TweenRun;
struct TweenStep;

/// How a looping sequence repeats its pass.
enum class LoopType {
    Restart, ///< every pass plays forwards from the start values
    Yoyo,    ///< passes alternate: forwards, backwards, forwards...
};

class TweenSequence {
public:
    /// The `count` of loops() that never ends.
    static constexpr int kEndless = -1;

    TweenSequence() = default;

    // ---- Steps (appended to the end) -------------------------------------------------------
    /// Scales the owner (Transform::localScale) to `to` over `seconds`.
    TweenSequence& scaleTo(Vec3 to, float seconds);
    /// Scales the owner's x and y to `to` (z is kept).
    TweenSequence& scaleTo(float to, float seconds);
    /// Fades the owner's picture to `opacity` (0 transparent .. 1 opaque): its
    /// SpriteRenderer, or else its user-interface graphic (Image, Text). An object with
    /// neither is reported when the step starts, and the step only takes its time.
    TweenSequence& fadeTo(float opacity, float seconds);
    /// Moves the owner to `to` over `seconds`: a user-interface element (an object with a
    /// UiRect) moves its UiRect::position (logical px from its anchor, y down); any other
    /// object its Transform::localPosition (world units, z kept).
    TweenSequence& moveTo(Vec2 to, float seconds);
    /// Tweens the float read by `get` (when the step first starts) and written by `set` to
    /// `to`. `set` is never called once the owner has been destroyed.
    TweenSequence& valueTo(std::function<float()> get, std::function<void(float)> set, float to,
                           float seconds);
    /// Waits `seconds` between steps (played in every pass, backwards too).
    TweenSequence& wait(float seconds);

    // ---- Settings --------------------------------------------------------------------------
    /// The easing of the step added last (linear until set). Played backwards, a step runs
    /// along the same curve in reverse.
    TweenSequence& ease(Ease e);
    /// Waits `seconds` before the first pass only.
    TweenSequence& delay(float seconds);
    /// Plays the pass `count` times in all (1: once, the default; kEndless or any value
    /// below 1: without end). With Yoyo each direction counts as one pass, so 2 goes there
    /// and back and ends where it began.
    TweenSequence& loops(int count, LoopType type = LoopType::Restart);
    /// Plays forwards and backwards without end: loops(kEndless, LoopType::Yoyo).
    TweenSequence& loopYoyo();
    /// Runs on real (unscaled) time: plays on while the game is paused and keeps its pace
    /// at double speed, as the menus do. Default: scaled game time.
    TweenSequence& unscaledTime(bool on = true);
    /// Called once when the sequence has played its last pass, or complete() was called
    /// (never for an endless loop that is left running, nor when it is killed or its owner
    /// destroyed). It may start new tweens.
    TweenSequence& onComplete(std::function<void()> done);

    // ---- Control ---------------------------------------------------------------------------
    /// True while the sequence runs: not finished, not killed, its owner alive.
    bool isActive() const;
    /// Passes played to their end so far (a yoyo's way back counts as one).
    int completedLoops() const;
    /// Stops the sequence where it stands, without its on-complete call.
    void kill();
    /// Ends the sequence at once where its last pass would end (an endless loop: the end of
    /// a forward pass), then makes its on-complete call. Does nothing when it no longer runs.
    void complete();

private:
    friend class Tween;
    friend class Tweener;
    explicit TweenSequence(std::shared_ptr<TweenRun> run) : run_(std::move(run)) {}
    /// Appends a step of `seconds` (none when the handle names no sequence).
    TweenStep* append(float seconds);
    std::shared_ptr<TweenRun> run_;
};

} // namespace engine
