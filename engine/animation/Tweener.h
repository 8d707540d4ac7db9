#pragma once
// Runs every tween sequence of the scene (Tween.h): AnimationSystem::update advances them
// with scaled time. A sequence whose owner object no longer exists is dropped before it
// touches anything.

#include "engine/animation/Tween.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class SpriteRenderer;

/// One step of a sequence.
struct TweenStep {
    enum class Kind { Scale, Fade, Value, Wait };
    Kind kind = Kind::Wait;
    float duration = 0.0f; ///< seconds
    Ease ease = Ease::Linear;
    Vec3 scaleTo{1, 1, 1};
    bool keepZ = false;   ///< scale only x and y
    float valueTo = 0.0f; ///< opacity 0..1 for Fade, the target for Value
    std::function<float()> get;
    std::function<void(float)> set;

    // Taken when the step first starts.
    bool started = false;
    Vec3 scaleFrom{1, 1, 1};
    float valueFrom = 0.0f;
    Handle<SpriteRenderer> sprite;
};

/// A sequence and where it stands.
struct TweenRun {
    Handle<GameObject> owner;
    std::vector<TweenStep> steps;
    float delay = 0.0f; ///< seconds still to wait before the first pass
    bool yoyo = false;
    std::function<void()> onComplete;

    std::size_t current = 0; ///< the step playing
    float local = 0.0f;      ///< seconds into the current step
    bool backwards = false;
    bool finished = false;
    bool killed = false;
};

class Tweener {
public:
    /// A new, empty sequence owned by `owner`; it starts with the next update.
    TweenSequence start(GameObject& owner);
    /// Advances every sequence by `dt` scaled seconds; removes the ones that ended.
    void update(float dt);
    /// Kills every sequence of `owner`.
    void killAll(const GameObject& owner);
    /// Sequences still running.
    std::size_t activeCount() const;

private:
    void advance(TweenRun& run, float dt);
    void begin(TweenRun& run, TweenStep& step);
    void apply(TweenRun& run, TweenStep& step, float progress);

    std::vector<std::shared_ptr<TweenRun>> runs_;
};

} // namespace engine
