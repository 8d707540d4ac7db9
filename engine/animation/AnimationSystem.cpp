#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ParticleEmitter.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {}
AnimationSystem::~AnimationSystem() = default;

void AnimationSystem::update(float dt) {
    update(dt, engine_.clock().unscaledDeltaTime);
}

void AnimationSystem::update(float dt, float unscaledDt) {
    animators_.each([=](Animator& a) { a.advance(a.unscaledTime ? unscaledDt : dt); });
    tweens_.update(dt, unscaledDt);
    emitters_.each([=](ParticleEmitter& p) { p.advance(p.unscaledTime ? unscaledDt : dt); });
}

std::shared_ptr<const AnimatorController> AnimationSystem::controller(const std::string& path) {
    const std::string file = withJsonExtension(path);
    if (auto it = controllers_.find(file); it != controllers_.end()) {
        if (!it->second.controller)
            throw ContentError(it->second.error);
        return it->second.controller;
    }
    Cached& entry = controllers_[file];
    try {
        const nlohmann::json j = engine_.templates().readJson(file);
        auto parsed = std::make_shared<AnimatorController>(
            AnimatorController::parse(j, file, &engine_.resources()));
        // Load the pictures now, so that the first pass of a clip does not stall on files
        // (an SVG only reads its file: each frame is rasterised at the size it is drawn, when
        // it is first shown).
        for (const auto& s : parsed->states)
            for (const auto& f : s.frames)
                engine_.renderer().sprite(f, Renderer::Load::whenDrawn);
        entry.controller = std::move(parsed);
    } catch (const std::exception& e) {
        entry.error = e.what();
        throw ContentError(entry.error);
    }
    return entry.controller;
}

} // namespace engine
