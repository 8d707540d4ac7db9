#include "screens/SceneryEffects.h"

#include "engine/animation/ParticleEmitter.h"
#include "engine/animation/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraShake.h"
#include "engine/render/Renderer.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/WorldText.h"
#include "game/GameManager.h"
#include "screens/SceneryTypes.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>
#include <vector>

namespace {
/// Seconds the coins take to reach the gold label (they fade out on the way in).
constexpr float kCoinFlight = 1.0f;
/// Spread of the coins' flight speed around the one that reaches the label.
constexpr float kCoinSpeedSpread = 0.12f;
constexpr float kRadToDeg = 57.2957795f;
/// A "+N" or "-1" rises this far (world units) over kTextRiseSeconds while it fades out.
constexpr float kTextRise = 0.55f;
constexpr float kTextRiseSeconds = 0.9f;
/// The text starts this far above the point it marks (over the enemy's head), world units.
constexpr float kTextLift = 0.55f;
/// The bomb's flash starts at this share of the circle's diameter and grows to this one.
constexpr float kBombFlashStartShare = 0.5f;
constexpr float kBombFlashEndShare = 1.15f;
/// The scorch mark is this share of the circle's diameter wide.
constexpr float kScorchShare = 0.85f;
/// The bomb's screen shake: world units and game seconds (light and short).
constexpr float kBombShakeAmplitude = 0.07f;
constexpr float kBombShakeSeconds = 0.35f;
/// "-1" with a real minus sign.
constexpr const char* kEscapeText = "\u22121";
/// Effects of one group alive at once at most. A crowded fight (dozens of shots landing a
/// frame) shows the first few of each moment and skips the rest until some are gone, so
/// the feedback's cost stays bounded however many shots land; escapes and the bomb are
/// rare and always shown.
constexpr int kShotEffectsAtOnce = 12;
constexpr int kKillEffectsAtOnce = 8;

bool effectsShown = true;

/// The live effects of one group (kShotEffectsAtOnce and the like).
class EffectBudget {
public:
    explicit EffectBudget(int atOnce) : live_(std::size_t(atOnce)) {}

    /// Whether one more effect of the group may be made now.
    bool roomLeft() const {
        return std::any_of(live_.begin(), live_.end(),
                           [](const engine::Handle<engine::GameObject>& h) { return !h.exists(); });
    }
    /// Counts `o` among the group's live effects (in a free place; none left: not counted).
    void add(engine::GameObject* o) {
        if (!o)
            return;
        for (engine::Handle<engine::GameObject>& h : live_)
            if (!h.exists()) {
                h = engine::Handle<engine::GameObject>(o);
                return;
            }
    }

private:
    std::vector<engine::Handle<engine::GameObject>> live_;
};

EffectBudget& shotEffects() {
    static EffectBudget budget(kShotEffectsAtOnce);
    return budget;
}

EffectBudget& killEffects() {
    static EffectBudget budget(kKillEffectsAtOnce);
    return budget;
}

EffectBudget& coinEffects() {
    static EffectBudget budget(kKillEffectsAtOnce);
    return budget;
}

/// Game seconds each effect lives: its particles' lifetime and a little more. The object is
/// removed then, so a busy battle keeps only the effects that still show.
float lifetimeOf(const char* templatePath) {
    using namespace SceneryEffects;
    struct Life {
        const char* path;
        float seconds;
    };
    static constexpr Life kLives[] = {
        {kHitSparks, 0.5f}, {kArrowPuff, 0.45f}, {kCannonDust, 0.65f},  {kSplashRing, 0.4f},
        {kFireRing, 0.45f}, {kDeathPoof, 0.7f},  {kGoldPop, 1.0f},      {kBombFlash, 0.35f},
        {kBombSmoke, 0.7f}, {kScorch, 2.9f},     {kEscapeFlash, 0.55f}, {kEscapeMark, 1.0f},
        {kCoins, 1.45f},
    };
    for (const Life& l : kLives)
        if (std::string_view(l.path) == templatePath)
            return l.seconds;
    return 0.0f; // the template's own SelfDestroyScript removes it
}

engine::GameObject* make(const char* templatePath, engine::Vec2 at) {
    if (!effectsShown || !engine::Engine::exists())
        return nullptr;
    engine::Engine& e = engine::Engine::current();
    // The effects remove themselves through the scenery's types: make sure they are known
    // even where the game registered only its own.
    if (!engine::TypeRegistry::instance().find("SelfDestroyScript"))
        registerSceneryTypes();
    try {
        const engine::Template& t = e.templates().get(templatePath);
        engine::GameObject* o = e.scene().instantiate(t, engine::Vec3{at, 0.0f});
        if (const float life = lifetimeOf(templatePath); o && life > 0.0f)
            o->destroy(life);
        return o;
    } catch (const std::exception& err) {
        static std::set<std::string> reported;
        if (reported.insert(templatePath).second)
            spdlog::error("effect template {} cannot be made, so the game goes on without it: "
                          "{}; restore content/{}.json",
                          templatePath, err.what(), templatePath);
        return nullptr;
    }
}

/// A text effect (a "+N" or "-1"): every WorldText of the object shows `text`; the object
/// rises over the point and its texts fade out.
void risingText(const char* templatePath, engine::Vec2 at, const std::string& text) {
    engine::GameObject* o = make(templatePath, at + engine::Vec2{0.0f, kTextLift});
    if (!o)
        return;
    std::vector<engine::WorldText*> labels = o->getAllInChildren<engine::WorldText>();
    for (engine::WorldText* label : labels)
        label->text = text;
    engine::Tween::move(*o, at + engine::Vec2{0.0f, kTextLift + kTextRise}, kTextRiseSeconds)
        .ease(engine::Ease::OutQuad);
    for (engine::WorldText* label : labels) {
        const float alpha = float(label->color.a);
        engine::Tween::value(
            *o, [] { return 1.0f; }, [label, alpha](float v) { label->color.a = alpha * v; }, 0.0f,
            kTextRiseSeconds)
            .ease(engine::Ease::InQuad);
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

void setShown(bool shown) {
    effectsShown = shown;
}

bool shown() {
    return effectsShown;
}

void hitSparks(engine::Vec2 at) {
    if (shotEffects().roomLeft())
        shotEffects().add(make(kHitSparks, at));
}

void shotLanded(Shot shot, engine::Vec2 at) {
    // One effect per hit: each kind's own puff, the plain sparks for the others. On a
    // crowded road the see-through particles cost the most, so none are doubled.
    if (!shotEffects().roomLeft())
        return;
    switch (shot) {
    case Shot::Arrow:
        shotEffects().add(make(kArrowPuff, at));
        break;
    case Shot::Cannon:
        shotEffects().add(make(kCannonDust, at));
        make(kSplashRing, at); // lives shorter than its dust
        break;
    case Shot::Other:
        hitSparks(at);
        break;
    }
}

void fireballBurst(engine::Vec2 at) {
    if (shotEffects().roomLeft())
        shotEffects().add(make(kFireRing, at));
}

void kill(engine::Vec2 at, int gold) {
    if (!killEffects().roomLeft())
        return;
    killEffects().add(make(kDeathPoof, at));
    if (gold > 0)
        risingText(kGoldPop, at, "+" + std::to_string(gold));
}

void escape(engine::Vec2 at) {
    make(kEscapeFlash, at);
    risingText(kEscapeMark, at, kEscapeText);
}

void bombBlast(engine::Vec2 at, float radius) {
    if (!effectsShown)
        return;
    const float diameter = 2.0f * std::max(radius, 0.0f);
    make(kBombSmoke, at); // made first, so the flash draws over it
    if (engine::GameObject* o = make(kBombFlash, at))
        if (auto* flash = o->get<engine::ParticleEmitter>()) {
            flash->startSize = diameter * kBombFlashStartShare;
            flash->endSize = diameter * kBombFlashEndShare;
        }
    if (engine::GameObject* o = make(kScorch, at))
        if (auto* scorch = o->get<engine::ParticleEmitter>())
            scorch->startSize = scorch->endSize = diameter * kScorchShare;
    shakeScreen(kBombShakeAmplitude, kBombShakeSeconds);
}

bool shakeScreen(float amplitude, float seconds) {
    if (!engine::Engine::exists())
        return false;
    if (engine::Engine::current().settings().getInt(kScreenShakeKey, 1) == 0)
        return false;
    return engine::CameraShake::shake(amplitude, seconds) != nullptr;
}

void coins(engine::Vec2 at) {
    if (!coinEffects().roomLeft())
        return;
    engine::GameObject* o = make(kCoins, at);
    if (!o)
        return;
    coinEffects().add(o);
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
