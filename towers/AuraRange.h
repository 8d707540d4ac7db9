#pragma once
// The enemies inside an aura tower's range (slow and poison), by the instance id of their
// object, and the two things both auras do with them each frame.

#include "actors/EnemyDefense.h"
#include "engine/core/Handle.h"

#include <map>
#include <vector>

/// Enemies inside a range, by the instance id of their object.
using AuraEnemies = std::map<int, engine::Handle<EnemyDefense>>;

/// The enemies of `range` as they stand now, gone ones included (the frame's snapshot).
std::vector<engine::Handle<EnemyDefense>> snapshotOf(const AuraEnemies& range);
/// Removes every entry whose enemy no longer exists (destroyed, or never an enemy) and
/// returns the removed keys.
std::vector<int> removeGoneEnemies(AuraEnemies& range);
