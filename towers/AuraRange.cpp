/*
 * Copies an aura's enemy map into a list that later changes to the map leave alone, and prunes
 * entries whose handle finds nothing.
 */
#include "towers/AuraRange.h"

std::vector<engine::Handle<EnemyDefense>> snapshotOf(const AuraEnemies& range) {
    std::vector<engine::Handle<EnemyDefense>> snapshot;
    snapshot.reserve(range.size());
    for (const auto& [id, enemy] : range)
        snapshot.push_back(enemy);
    return snapshot;
}

std::vector<int> removeGoneEnemies(AuraEnemies& range) {
    std::vector<int> removed;
    for (auto it = range.begin(); it != range.end();) {
        if (!it->second.exists()) {
            removed.push_back(it->first);
            // erase returns the next entry, so only the other branch steps.
            it = range.erase(it);
        } else {
            ++it;
        }
    }
    return removed;
}
