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
