#pragma once
// Advances animators (and fires their events), tweens and particle effects once per frame.
// (Being filled in.)

namespace engine {

class Engine;

class AnimationSystem {
public:
    explicit AnimationSystem(Engine& engine);
    ~AnimationSystem();

    /// Advances everything by `dt` scaled seconds (0 while paused).
    void update(float dt);

private:
    Engine& engine_;
};

} // namespace engine
