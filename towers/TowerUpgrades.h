#pragma once
// The upgrade levels bought in the shop for one tower kind: the `NumUpgrade` of every
// upgrade record of the save whose `Id` is the kind's internal id, in the save's order. The
// save normally holds one record per kind; a kind without a record has no upgrade level
// (an empty list).

#include <vector>

/// The upgrade levels of tower kind `internalId`; empty without a GameManager or a record.
std::vector<int> towerUpgradeLevels(int internalId);
/// Whether the save holds a record for tower kind `internalId` (the kind is unlocked).
bool towerKindOwned(int internalId);
/// Whether the level being played lists tower kind `internalId` as buildable.
bool towerKindAllowed(int internalId);

// ---- What a tower kind does at a shop upgrade level (read by the shop's product cards) -----
//
// The upgrade rules, in numbers, read by the tower states and the cards: from upgrade level 1
// cannon and arrow shots hit kStrongerShotPercent harder, from level 2 they come
// kFasterIntervalPercent sooner (AttackTowerState); the lava tower throws kLavaLevel1IntervalCut
// sooner at level 1 and kLavaLevel2IntervalCut sooner from level 2 (AttackExplodeTowerState); the
// poison tower's tick is kPoisonStrongerTickPercent stronger and kPoisonFasterTickPercent sooner
// from level 2 (PoisonTowerAtackState); each shot of a volley is kVolleyBonusPercent stronger
// (fireVolley); the slow tower takes SlowTowerState::reductionForLevel percent of the speed.
// tests/screens/shop/ShopCardNumbersTest runs the tower states themselves and compares.

class Tower;

namespace TowerUpgradeRules {
inline constexpr float kStrongerShotPercent = 20.0f;       ///< cannon, arrow: from level 1
inline constexpr float kFasterIntervalPercent = 20.0f;     ///< cannon, arrow: from level 2
inline constexpr float kLavaLevel1IntervalCut = 20.0f;     ///< lava: at level 1
inline constexpr float kLavaLevel2IntervalCut = 40.0f;     ///< lava: from level 2
inline constexpr float kPoisonStrongerTickPercent = 10.0f; ///< poison: from level 2
inline constexpr float kPoisonFasterTickPercent = 20.0f;   ///< poison: from level 2
inline constexpr float kVolleyBonusPercent = 50.0f;        ///< each shot of a volley
} // namespace TowerUpgradeRules

/// The numbers of one tower of a kind at one upgrade level of its shop line.
struct TowerLevelNumbers {
    float damage = 0.0f;   ///< health points per hit of one shot, or per poison tick; 0: none
    int shots = 0;         ///< shots per attack (2 or 3 for a volley); 0 for the auras
    float interval = 0.0f; ///< seconds between attacks, or between poison ticks; 0: none
    int slowPercent = 0;   ///< slow aura: percent of the speed taken from enemies in range
};

/// The numbers of `tower` (a tower template's prototype) with one upgrade record of
/// `level`, read from its template, its shot's template and the rules above.
TowerLevelNumbers towerNumbersAtLevel(const Tower& tower, int level);
