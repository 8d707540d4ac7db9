/*
 * Reads which tower kinds the save and the current level offer, and works out a tower's combat
 * numbers at a given upgrade level. The first three functions go through the GameManager and
 * report nothing owned or allowed when there is none. towerNumbersAtLevel does not read the save:
 * its caller passes the level, so levels not yet bought can be computed too.
 */
#include "towers/TowerUpgrades.h"

#include "game/GameManager.h"
#include "towers/PoisonTowerAtackState.h"
#include "towers/Projectile.h"
#include "towers/SlowTowerState.h"
#include "towers/Tower.h"

#include <spdlog/spdlog.h>

#include <algorithm>

std::vector<int> towerUpgradeLevels(int internalId) {
    std::vector<int> levels;
    if (GameManager* gm = GameManager::Instance())
        for (const UpgradePlayerData& record : gm->PlayerData().ListUpgradePlayerData)
            if (record.Id == internalId)
                levels.push_back(record.NumUpgrade);
    return levels;
}

bool towerKindOwned(int internalId) {
    // A record with NumUpgrade 0 still counts as owned, because only the presence of a record
    // matters.
    return !towerUpgradeLevels(internalId).empty();
}

bool towerKindAllowed(int internalId) {
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return false;
    const std::vector<int>& ids = gm->LevelNow().ListIdTowers;
    return std::find(ids.begin(), ids.end(), internalId) != ids.end();
}

namespace {
/// `value` raised (positive) or cut (negative) by `percent`, as the tower states compute it.
float byPercent(float value, float percent) {
    // For example, 50 raised by 20 gives 60, and 2 cut by 20 (percent -20) gives 1.6.
    return value + (value / 100.0f) * percent;
}

/// Damage of one hit of the tower's shot template; 0 without one.
float shotStrength(const Tower& tower) {
    if (tower.projectile.empty())
        return 0.0f;
    // A template that fails to load is logged and counts as 0 damage, so the caller still gets the
    // other numbers.
    try {
        const engine::Template& t = tower.projectile.get();
        if (const Projectile* p = t.prototype ? t.prototype->get<Projectile>() : nullptr)
            return p->attackStrength;
    } catch (const std::exception& e) {
        spdlog::error("Shot template '{}' of tower '{}' cannot be loaded: {}",
                      tower.projectile.path(), tower.gameObject().name, e.what());
    }
    return 0.0f;
}
} // namespace

TowerLevelNumbers towerNumbersAtLevel(const Tower& tower, int level) {
    using namespace TowerUpgradeRules;
    TowerLevelNumbers n;
    switch (tower.towerType) {
    case TowerType::CANNON_TOWER:
    case TowerType::CANNON_TOWER_2:
    case TowerType::ARROW_TOWER:
    case TowerType::CANNON_TOWER_3:
    case TowerType::ARROW_TOWER_2:
    case TowerType::ARROW_TOWER_3: {
        // The number in the name is not the shot count: CANNON_TOWER_2 fires 1 shot, ARROW_TOWER_2
        // fires 2.
        n.shots = tower.towerType == TowerType::ARROW_TOWER_2    ? 2
                  : tower.towerType == TowerType::CANNON_TOWER_3 ? 3
                  : tower.towerType == TowerType::ARROW_TOWER_3  ? 3
                                                                 : 1;
        n.damage = shotStrength(tower);
        if (level >= 1)
            n.damage = byPercent(n.damage, kStrongerShotPercent);
        // The bonuses compound: a shot of 10 at level 1 becomes 12, and in a volley 18 per
        // projectile, not 17.
        if (n.shots > 1)
            n.damage = byPercent(n.damage, kVolleyBonusPercent);
        n.interval = tower.shootInterval;
        if (level >= 2)
            n.interval = byPercent(n.interval, -kFasterIntervalPercent);
        break;
    }
    case TowerType::LAVA_TOWER:
        n.shots = 1;
        n.damage = shotStrength(tower);
        n.interval = tower.shootInterval;
        // Both cuts apply to the base interval and do not stack: 5 seconds become 4 at level 1 and
        // 3 from level 2.
        if (level == 1)
            n.interval = byPercent(n.interval, -kLavaLevel1IntervalCut);
        else if (level >= 2)
            n.interval = byPercent(n.interval, -kLavaLevel2IntervalCut);
        break;
    case TowerType::POISON_TOWER: {
        // Poison has no shot template here, so the base damage comes from a default-constructed
        // state; shots stays 0.
        const PoisonTowerAtackState aura;
        n.damage = aura.damage;
        n.interval = tower.shootInterval;
        if (level >= 2) {
            n.damage = byPercent(aura.damage, kPoisonStrongerTickPercent);
            n.interval = byPercent(n.interval, -kPoisonFasterTickPercent);
        }
        break;
    }
    case TowerType::SLOW_TOWER:
        // Clamped so that a negative reduction never shows as a speed-up.
        n.slowPercent = std::max(0, SlowTowerState::reductionForLevel(level));
        break;
    }
    return n;
}
