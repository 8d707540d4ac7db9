#include "screens/SceneryEffects.h"

#include "engine/animation/ParticleEmitter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/GameManager.h"
#include "screens/SceneryTypes.h"

#include <cmath>
#include <set>
#include <spdlog/spdlog.h>
#include <string>

namespace {
/// Seconds the coins take to reach the gold label (they fade out on the way in).
constexpr float kCoinFlight = 1.0f;
/// Spread of the coins' flight speed around the one that reaches the label.
constexpr float kCoinSpeedSpread = 0.12f;
constexpr float kRadToDeg = 57.2957795f;

engine::GameObject* make(const char* templatePath, engine::Vec2 at) {
    if (!engine::Engine::exists())
        return nullptr;
    engine::Engine& e = engine::Engine::current();
    // The effects remove themselves through the scenery's types: make sure they are known
    // even where the game registered only its own.
    if (!engine::TypeRegistry::instance().find("SelfDestroyScript"))
        registerSceneryTypes();
    try {
        const engine::Template& t = e.templates().get(templatePath);
        return e.scene().instantiate(t, engine::Vec3{at, 0.0f});
    } catch (const std::exception& err) {
        static std::set<std::string> reported;
        if (reported.insert(templatePath).second)
            spdlog::error("effect template {} cannot be made, so the game goes on without it: "
                          "{}; restore content/{}.json",
                          templatePath, err.what(), templatePath);
        return nullptr;
    }
}

/// The world point under the middle of the level gold label, if the scene shows one.
bool goldLabelPoint(engine::Vec2& out) {
    GameManager* gm = GameManager::Instance();
    engine::Text* label = gm ? gm->totalMoneyLabel.get() : nullptr;
    if (!label || !label->isActiveAndEnabled())
        return false;
    const engine::UiRect* rect = label->gameObject().get<engine::UiRect>();
    if (!rect)
        return false;
    out = engine::Engine::current().renderer().screenToWorld(rect->screenRect().center());
    return true;
}
} // namespace

namespace SceneryEffects {

void hitSparks(engine::Vec2 at) {
    make(kHitSparks, at);
}

void coins(engine::Vec2 at) {
    engine::GameObject* o = make(kCoins, at);
    if (!o)
        return;
    engine::ParticleEmitter* emitter = o->get<engine::ParticleEmitter>();
    engine::Vec2 label;
    if (!emitter || !goldLabelPoint(label))
        return;
    const engine::Vec2 way = label - at;
    const float distance = way.length();
    if (distance <= 0.0f)
        return;
    emitter->direction = std::atan2(way.y, way.x) * kRadToDeg;
    const float speed = distance / kCoinFlight;
    emitter->speedMin = speed * (1.0f - kCoinSpeedSpread);
    emitter->speedMax = speed * (1.0f + kCoinSpeedSpread);
}

} // namespace SceneryEffects
