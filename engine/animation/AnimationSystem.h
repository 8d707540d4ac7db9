#pragma once
// Advances animators (and fires their events), tweens and particle effects once per frame,
// in the animation phase, with the scaled frame time: a paused game (time scale 0) holds
// them all and double speed doubles them. Those set to unscaled time (a menu's pulse while
// the game is paused) advance with the real frame time instead. Also keeps the animation
// controllers, each file parsed once and shared.

#include "engine/animation/AnimatorController.h"
#include "engine/animation/Tweener.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Engine;
class Animator;
class ParticleEmitter;

class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    /// Advances everything by `dt` scaled seconds (0 while paused), or by `unscaledDt` real
    /// seconds what runs on unscaled time: animators first, then tweens, then particle
    /// effects. Called by the engine in the animation phase of every frame.
    void update(float dt, float unscaledDt);
    /// The same with the real frame time of the engine's clock.
    void update(float dt);

    /// The controller at a resource path ("animations/x" or "animations/x.json"), parsed on
    /// first use and shared. Throws ContentError "file: /pointer: reason"; a failure is
    /// remembered, so a bad file is read once.
    std::shared_ptr<const AnimatorController> controller(const std::string& path);
    /// Forgets the parsed controllers (animators keep the ones they hold).
    void clearControllers() { controllers_.clear(); }

    Tweener& tweens() { return tweens_; }

    // Animators and emitters register while they are enabled and active.
    void add(Animator* a) { animators_.add(a); }
    void remove(Animator* a) { animators_.remove(a); }
    void add(ParticleEmitter* p) { emitters_.add(p); }
    void remove(ParticleEmitter* p) { emitters_.remove(p); }
    std::size_t animatorCount() const { return animators_.count(); }
    std::size_t emitterCount() const { return emitters_.count(); }

private:
    /// Registered items; removal during an update leaves a hole, filled after the update.
    template <class T> class Roster {
    public:
        void add(T* item) {
            if (std::find(items_.begin(), items_.end(), item) == items_.end())
                items_.push_back(item);
        }
        void remove(T* item) {
            auto it = std::find(items_.begin(), items_.end(), item);
            if (it == items_.end())
                return;
            *it = nullptr;
            holes_ = true;
        }
        /// Calls `f` on each item registered before the call; those added meanwhile wait.
        template <class F> void each(F&& f) {
            const std::size_t n = items_.size();
            for (std::size_t i = 0; i < n; ++i)
                if (T* item = items_[i])
                    f(*item);
            if (holes_) {
                items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
                holes_ = false;
            }
        }
        std::size_t count() const {
            return items_.size() - std::count(items_.begin(), items_.end(), nullptr);
        }

    private:
        std::vector<T*> items_;
        bool holes_ = false;
    };

    struct Cached {
        std::shared_ptr<const AnimatorController> controller;
        std::string error; ///< set when the file failed
    };

    Engine& engine_;
    std::unordered_map<std::string, Cached> controllers_;
    Roster<Animator> animators_;
    Roster<ParticleEmitter> emitters_;
    Tweener tweens_;
};

} // namespace engine
