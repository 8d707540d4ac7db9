/*
 * Follows the scene's boss and shows its remaining health once it has met the hero. Update looks
 * for a boss whenever it holds no live one, then settles the meeting, the fill and the visibility
 * in that order. The health read on finding a boss is the full mark for its bar.
 */
#include "stage/BossHealthBar.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "stage/Boss1Enemy.h"
#include "stage/Player.h"

#include <algorithm>
#include <spdlog/spdlog.h>

void BossHealthBar::Start() {
    if (!fill.get())
        spdlog::error("{}: the field \"fill\" names no Image, so the boss's health cannot "
                      "be shown; set it to the bar's fill picture",
                      describe());
    show(false);
}

void BossHealthBar::Update() {
    Boss1Enemy* b = boss_.get();
    if (!b || !b->isLive()) {
        b = engine::Engine::current().scene().findObjectOfType<Boss1Enemy>();
        boss_ = engine::Handle<Boss1Enemy>(b);
        // A newly found boss starts unmet, so the bar hides again until that boss meets the hero.
        met_ = false;
        startHealth_ = b ? b->health : 0.0f;
    }
    if (!b) {
        show(false);
        return;
    }
    if (!met_ && (b->Target.exists() || heroInArena()))
        met_ = true;
    if (engine::Image* image = fill.get())
        image->fillAmount = shown();
    show(met_);
}

float BossHealthBar::shown() const {
    const Boss1Enemy* b = boss_.get();
    if (!b || startHealth_ <= 0.0f)
        return 0.0f;
    // 150 left of 200 gives 0.75; health below zero gives 0, and health above the starting value
    // gives 1.
    return std::clamp(b->health / startHealth_, 0.0f, 1.0f);
}

bool BossHealthBar::visible() const {
    const engine::GameObject* o = plate.get();
    return o && o->activeSelf();
}

bool BossHealthBar::heroInArena() const {
    const Player* hero = Player::Instance();
    if (!hero)
        return false;
    const engine::Scene& scene = engine::Engine::current().scene();
    const auto left = scene.findTagged(kLeftMarker);
    const auto right = scene.findTagged(kRightMarker);
    if (left.empty() || right.empty())
        return false;
    const float x = hero->transform().position().x;
    // Only x is compared, ends included, so the hero's height does not matter.
    return x >= left.front()->transform.position().x && x <= right.front()->transform.position().x;
}

void BossHealthBar::show(bool on) {
    if (engine::GameObject* o = plate.get())
        if (o->activeSelf() != on)
            o->setActive(on);
}
