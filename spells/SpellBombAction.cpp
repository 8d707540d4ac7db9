/*
 * Tracks the enemies inside the bomb's trigger circle and, on Execute(), damages all of them once
 * and removes the bomb. Awake() first applies the player's bomb upgrade to strength and radius,
 * and the trigger callbacks keep the list current until the blast.
 */
#include "spells/SpellBombAction.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/GameManager.h"
#include "screens/SceneryEffects.h"
#include "services/SoundManager.h"

#include <algorithm>

namespace {
constexpr const char* kEnemyTag = "Enemy";
}

float SpellBombAction::upgradedRadius(float templateRadius) {
    // Each matching record adds its percentage to the radius reached so far; with a bonus of 10,
    // for example, 2.0 becomes 2.0 + 2.0 / 100 * 10 = 2.2. Without a GameManager the template's
    // radius is returned.
    float radius = templateRadius;
    if (GameManager* gm = GameManager::Instance())
        for (const UpgradePlayerData& record : gm->PlayerData().ListUpgradePlayerData)
            if (record.Id == kBombUpgradeId && record.NumUpgrade >= 1)
                radius = radius + radius / 100.0f * kUpgradeBonusPercent;
    return radius;
}

void SpellBombAction::Awake() {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    for (const UpgradePlayerData& record : gm->PlayerData().ListUpgradePlayerData)
        if (record.Id == kBombUpgradeId && record.NumUpgrade >= 0)
            attackStrength = attackStrength + attackStrength / 100.0f * kUpgradeBonusPercent;
    if (auto* circle = get<engine::CircleCollider2D>())
        circle->radius = upgradedRadius(circle->radius);
}

void SpellBombAction::OnTriggerEnter(engine::Collider2D& other) {
    Enemy* e = other.gameObject().get<Enemy>();
    if (!e)
        return;
    // One entry per enemy, however often it enters, so that the blast damages it once.
    const bool listed = std::any_of(enemiesInRange.begin(), enemiesInRange.end(),
                                    [e](const auto& h) { return h.address() == e; });
    if (!listed)
        enemiesInRange.emplace_back(e);
}

void SpellBombAction::OnTriggerExit(engine::Collider2D& other) {
    if (other.gameObject().tag != kEnemyTag)
        return;
    const Enemy* e = other.gameObject().get<Enemy>();
    std::erase_if(enemiesInRange, [e](const auto& h) { return h.address() == e; });
}

void SpellBombAction::Execute() {
    // Loops over a copy, because TakeDamage() could lead to changes in enemiesInRange, and erasing
    // from a vector during the loop would invalidate its iterators. Handles whose enemy is gone
    // give null and are skipped.
    const std::vector<engine::Handle<Enemy>> hit = enemiesInRange;
    for (const auto& enemy : hit)
        if (Enemy* e = enemy.get())
            e->TakeDamage(attackStrength);
    enemiesInRange.clear();
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySfx(sound->Thunder());
    // The blast needs the bomb's position and world radius, so it comes before the removal.
    const auto* circle = get<engine::CircleCollider2D>();
    SceneryEffects::bombBlast(transform().position().xy(), circle ? circle->worldRadius() : 0.0f);
    if (GameManager* gm = GameManager::Instance())
        gm->DestroyObject(&gameObject());
    else
        gameObject().destroy();
}
