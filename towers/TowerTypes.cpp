/*
 * Makes the tower components creatable by name and decides what happens when a tower shot meets a
 * road enemy. The contact functions run from the enemy's side: each gets the enemy and the
 * touching object, and returns at once if that object lacks the expected shot component. Plain
 * shots do their damage on touch, while fireballs gather enemies in a list and burst later.
 */
#include "towers/TowerTypes.h"

#include "actors/EnemyDefense.h"
#include "actors/WalkWaypointState.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/GameManager.h"
#include "screens/SceneryEffects.h"
#include "towers/BuildTile.h"
#include "towers/ColliderManager.h"
#include "towers/DrawnCircle.h"
#include "towers/Projectile.h"
#include "towers/ProjectileExplode.h"
#include "towers/StatusMarks.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"
#include "towers/TowerManager.h"

namespace {

/// A valid shot fired at this enemy hurts it and is removed; others pass through.
void projectileHit(EnemyDefense& enemy, engine::GameObject& other) {
    Projectile* p = other.get<Projectile>();
    // A shot with idEnemy 7 flies through enemy 3 untouched and stays in play for its target.
    if (!p || !p->isValid || p->idEnemy != enemy.Id)
        return;
    enemy.TakeDamage(p->attackStrength);
    p->landed(other.transform.position().xy());
    if (GameManager* gm = GameManager::Instance())
        gm->DestroyObject(&other);
    else
        other.destroy();
}

/// A valid fireball fired at this enemy (or one that lost its target) bursts here; any
/// other touch takes the enemy into the blast circle.
void fireballTouch(EnemyDefense& enemy, engine::GameObject& other) {
    ProjectileExplode* f = other.get<ProjectileExplode>();
    if (!f)
        return;
    const int id = enemy.gameObject().instanceId();
    if (f->isValid && (f->idEnemy == enemy.Id || f->mainTargetisDead)) {
        // Stored before burst() so that the list already holds the enemy that was hit, even if it
        // never entered the circle earlier.
        f->ListEnemiesInRange[id] = engine::Handle<EnemyDefense>(&enemy);
        f->burst(false);
        f->mainTargetisDead = false;
        return;
    }
    // Keyed by the object's instance id, not by enemy.Id, so fireballLeft must erase with the same
    // key.
    if (enemy.gameObject().isLive() && !f->ListEnemiesInRange.contains(id))
        f->ListEnemiesInRange.emplace(id, engine::Handle<EnemyDefense>(&enemy));
}

void fireballLeft(EnemyDefense& enemy, engine::GameObject& other) {
    if (ProjectileExplode* f = other.get<ProjectileExplode>())
        f->ListEnemiesInRange.erase(enemy.gameObject().instanceId());
}

} // namespace

void registerTowerTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.add<Tower>("Tower");
    r.add<TowerManager>("TowerManager");
    r.add<TowerButton>("TowerButton");
    r.add<BuildTile>("BuildTile");
    r.add<DrawnCircle>("DrawnCircle");
    r.add<ColliderManager>("ColliderManager");
    r.add<Projectile>("Projectile");
    r.add<ProjectileExplode>("ProjectileExplode");
    r.add<StatusMarks>("StatusMarks");
    WalkWaypointState::setContactRule("Projectile", projectileHit);
    WalkWaypointState::setContactRule("ProjectileExplode", fireballTouch, fireballLeft);
}
