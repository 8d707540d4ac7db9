/*
 * Fires one projectile from each launch point at the target held by the shared attack state,
 * skipping points that yield none.
 */
#include "towers/DoubleAttackTowerState.h"

#include "actors/Enemy.h"
#include "towers/Projectile.h"
#include "towers/TowerUpgrades.h"

void fireVolley(AttackTowerState& state, std::initializer_list<const char*> points) {
    const engine::Handle<engine::GameObject> target = state.Enemy();
    if (!target.exists() || !target->get<Enemy>())
        return;
    for (const char* point : points) {
        Projectile* p = state.CreateProjectile(point);
        if (!p)
            continue;
        // The bonus builds on the strength CreateProjectile() already set: 120 becomes 120 + 1.2 x
        // 50 = 180.
        p->attackStrength = p->attackStrength +
                            (p->attackStrength / 100.0f) * TowerUpgradeRules::kVolleyBonusPercent;
        state.launch(state.MoveProjectile(p));
    }
}

void DoubleAttackTowerState::Attack() {
    fireVolley(*this, {"bulletSpawn", "bulletSpawn2"});
}
