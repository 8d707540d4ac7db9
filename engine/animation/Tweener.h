#pragma once
// Runs every tween sequence (Tween.h): AnimationSystem::update advances each one with the
// scaled frame time, or the unscaled one when the sequence asked for it. A sequence whose
// owner object no longer exists is dropped before it touches anything.

#include "engine/animation/Tween.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class SpriteRenderer;
class UiGraphic;
class UiRect;

/// One step of a sequence.
struct TweenStep {
    enum class Kind { Scale, Fade, Move, Value, Wait };
    Kind kind = Kind::Wait;
    float duration = 0.0f; ///< seconds
    Ease ease = Ease::Linear;
    Vec3 scaleTo{1, 1, 1};
    bool keepZ = false;   ///< scale only x and y
    Vec2 moveTo{};        ///< UiRect::position (px) or Transform::localPosition (world units)
    float valueTo = 0.0f; ///< opacity 0..1 for Fade, the target for Value
    std::function<float()> get;
    std::function<void(float)> set;

    // Taken when the step first starts; a later pass reuses them.
    bool started = false;
    Vec3 scaleFrom{1, 1, 1};
    Vec2 moveFrom{};
    float valueFrom = 0.0f;
    Handle<SpriteRenderer> sprite; ///< what a Fade step fades: the sprite,
    Handle<UiGraphic> graphic;     ///< or else the user-interface graphic
    Handle<UiRect> rect;           ///< what a Move step moves, when the owner is a UI element
};

/// A sequence and where it stands.
struct TweenRun {
    Handle<GameObject> owner;
    std::vector<TweenStep> steps;
    float delay = 0.0f; ///< seconds still to wait before the first pass
    int loops = 1;      ///< passes in all; below 1: endless
    LoopType loopType = LoopType::Restart;
    bool unscaled = false; ///< advanced with unscaled time
    std::function<void()> onComplete;

    std::size_t current = 0; ///< the step playing
    float local = 0.0f;      ///< seconds into the current step
    bool backwards = false;
    int passesDone = 0;
    bool finished = false;
    bool killed = false;

    bool endless() const { return loops < 1; }
    bool ended() const { return finished || killed; }
};

class Tweener {
public:
    /// A new, empty sequence owned by `owner`; it starts with the next update.
    TweenSequence start(GameObject& owner);
    /// Advances every sequence by `dt` scaled seconds, or `unscaledDt` real seconds for a
    /// sequence on unscaled time; removes the ones that ended.
    void update(float dt, float unscaledDt);
    /// Kills every sequence of `owner`.
    void killAll(const GameObject& owner);
    /// Sequences still running.
    std::size_t activeCount() const;

    /// Lands the sequence on its final values and makes its on-complete call (complete()).
    static void complete(TweenRun& run);

private:
    static void advance(TweenRun& run, float dt);
    static void begin(TweenRun& run, TweenStep& step);
    static void apply(TweenRun& run, TweenStep& step, float progress);
    static void finish(TweenRun& run);

    std::vector<std::shared_ptr<TweenRun>> runs_;
};

} // namespace engine
