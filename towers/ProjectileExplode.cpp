/*
 * Carries a fireball through its end: burst starts the explosion and widens the circle, makeDamage
 * hurts the enemies listed at that moment, and destroyProjectileExplode takes the object away.
 */
#include "towers/ProjectileExplode.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/GameManager.h"
#include "screens/SceneryEffects.h"
#include "towers/AnimationProjectile.h"

#include <vector>

void ProjectileExplode::burst(bool endFlight) {
    if (endFlight)
        isValid = false;
    if (engine::Animator* a = animator.get()) {
        a->setTrigger(animationProjectileName(AnimationProjectile::EXPLODE));
        a->setBool(animationProjectileName(AnimationProjectile::PLAY), false);
    }
    if (auto* circle = get<engine::CircleCollider2D>())
        circle->radius *= 2.0f;
    transform().localScale = engine::Vec3{1.0f, 1.0f, 1.0f};
    // However often burst is called, the ground effect appears once.
    if (!burstShown_) {
        burstShown_ = true;
        SceneryEffects::fireballBurst(transform().position().xy());
    }
}

void ProjectileExplode::makeDamage() {
    // A hit may kill an enemy and change the map, so handles are copied first; one whose enemy has
    // gone by its turn is skipped.
    std::vector<engine::Handle<EnemyDefense>> hit;
    hit.reserve(ListEnemiesInRange.size());
    for (const auto& [id, enemy] : ListEnemiesInRange)
        hit.push_back(enemy);
    for (const auto& enemy : hit)
        if (EnemyDefense* e = enemy.get())
            e->TakeDamage(attackStrength);
}

void ProjectileExplode::destroyProjectileExplode() {
    // Without a GameManager the object is destroyed directly.
    if (GameManager* gm = GameManager::Instance())
        gm->DestroyObject(&gameObject());
    else
        gameObject().destroy();
}
