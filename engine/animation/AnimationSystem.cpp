#include "engine/animation/AnimationSystem.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {}
AnimationSystem::~AnimationSystem() = default;
void AnimationSystem::update(float) {}

} // namespace engine
