/*
 * Compares the JSON of a save record with the shape of a sample record, and puts out-of-range
 * values of a parsed record back into range. The shape comparison walks both JSON trees together
 * and reports each difference with its slash-separated path, changing nothing. The repair walks
 * the parsed record from its totals down to the spawns of a wave, changes it in place and collects
 * a line for what it resets or drops. Replacement values come from a fresh record where one is
 * given, otherwise from fixed defaults or by dropping the entry.
 */
#include "game/RecordCheck.h"

#include <algorithm>
#include <limits>

namespace {

using Json = RecordCheck::Json;

/// A record with one element in every list, so that its JSON shows every nested shape.
const Json& sampleShape() {
    // Built on the first call and then shared. A list left empty here gives compareShape no
    // element to compare with, so the nested records would go unchecked.
    static const Json shape = [] {
        Wave wave;
        wave.ListSpawnEnemy.emplace_back();
        Road road;
        road.ListWaves.push_back(wave);
        Level level;
        level.ListRoads.push_back(road);
        World world;
        world.ListLevels.push_back(level);
        PlayerData p;
        p.GameWorlds.ListWorlds.push_back(world);
        p.ListUpgradePlayerData.emplace_back();
        return Json(p);
    }();
    return shape;
}

std::string join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "/" + key;
}

// Recurses through the sample's keys, then looks for keys the sample lacks. A misspelt key
// therefore gives two lines, one "missing" for the right name and one "unknown key" for the wrong
// one. A value of the wrong kind ends the descent at that point, while its siblings are still
// compared.
void compareShape(const Json& actual, const Json& shape, const std::string& path,
                  std::vector<std::string>& out) {
    if (shape.is_object()) {
        if (!actual.is_object()) {
            out.push_back((path.empty() ? std::string("the save record") : path) +
                          ": expected a JSON object, found " + actual.type_name());
            return;
        }
        for (auto it = shape.begin(); it != shape.end(); ++it) {
            auto found = actual.find(it.key());
            if (found == actual.end())
                out.push_back(join(path, it.key()) + ": missing");
            else
                compareShape(*found, it.value(), join(path, it.key()), out);
        }
        for (auto it = actual.begin(); it != actual.end(); ++it)
            if (!shape.contains(it.key()))
                out.push_back(join(path, it.key()) + ": unknown key");
        return;
    }
    // The first sample element stands for all elements of the list, whatever its length. The
    // empty() test must come before shape[0], which does not exist in an empty list.
    if (shape.is_array() && !shape.empty() && shape[0].is_structured()) {
        if (!actual.is_array()) {
            out.push_back(path + ": expected a list, found " + std::string(actual.type_name()));
            return;
        }
        for (std::size_t i = 0; i < actual.size(); ++i)
            compareShape(actual[i], shape[0], join(path, std::to_string(i)), out);
    }
    // Plain values are checked by the record's own reading.
}

/// Collects the resets of one record.
class Repair {
public:
    // Both arguments are kept by address, not copied, so they must outlive this object. `fresh`
    // may be null.
    Repair(const PlayerData* fresh, const RecordLimits& limits) : fresh_(fresh), limits_(limits) {}

    std::vector<std::string> lines;

    /// Resets `value` to `to` unless it lies in lo..hi.
    void range(int& value, int lo, int hi, int to, const std::string& path) {
        // Both bounds are accepted. `to` is stored without a check, so callers must pass a value
        // that fits the range themselves.
        if (value >= lo && value <= hi)
            return;
        lines.push_back(path + ": " + std::to_string(value) + " is outside " + std::to_string(lo) +
                        ".." + std::to_string(hi) + "; reset to " + std::to_string(to));
        value = to;
    }

    // Returns null when there is no fresh record or it has no level at this position; callers then
    // use their fixed fallbacks.
    const Level* freshLevel(std::size_t w, std::size_t l) const {
        if (!fresh_ || w >= fresh_->GameWorlds.ListWorlds.size())
            return nullptr;
        const auto& levels = fresh_->GameWorlds.ListWorlds[w].ListLevels;
        return l < levels.size() ? &levels[l] : nullptr;
    }

    void record(PlayerData& p) {
        const int gold = limits_.maxGold;
        range(p.TotalMoney, 0, gold, 0, "TotalMoney");
        range(p.TotalScore, 0, std::numeric_limits<int>::max(), 0, "TotalScore");
        // The limits are counts while the record holds indices, hence the - 1: with 15 levels per
        // world, 14 is kept and 15 becomes 0.
        range(p.IdWorldOpened, 0, limits_.worlds - 1, 0, "IdWorldOpened");
        range(p.IdLevelOpened, 0, limits_.levelsPerWorld - 1, 0, "IdLevelOpened");
        upgrades(p.ListUpgradePlayerData);
        auto& worlds = p.GameWorlds.ListWorlds;
        for (std::size_t w = 0; w < worlds.size(); ++w) {
            auto& levels = worlds[w].ListLevels;
            for (std::size_t l = 0; l < levels.size(); ++l)
                level(levels[l], freshLevel(w, l),
                      "GameWorlds/ListWorlds/" + std::to_string(w) + "/ListLevels/" +
                          std::to_string(l));
        }
    }

private:
    void upgrades(std::vector<UpgradePlayerData>& list) {
        std::vector<UpgradePlayerData> kept;
        for (std::size_t i = 0; i < list.size(); ++i) {
            UpgradePlayerData u = list[i];
            // The path uses the position in the stored list, so it still points at the right entry
            // after earlier ones were dropped.
            const std::string path = "ListUpgradePlayerData/" + std::to_string(i);
            if (u.Id < 0 || u.Id >= limits_.towerKinds) {
                lines.push_back(path + "/Id: " + std::to_string(u.Id) + " is no tower kind (0.." +
                                std::to_string(limits_.towerKinds - 1) +
                                "); the record is dropped");
                continue;
            }
            range(u.NumUpgrade, 0, limits_.maxUpgradeLevel, 0, path + "/NumUpgrade");
            kept.push_back(u);
        }
        list = std::move(kept);
    }

    void level(Level& lv, const Level* fresh, const std::string& path) {
        const int gold = limits_.maxGold;
        range(lv.maxStars, 0, limits_.maxStars, 0, path + "/maxStars");
        // Zero is not in this range, so the reset goes to the default limit instead of 0 as for
        // the counters around it.
        range(lv.MaxEnemyPass, 1, limits_.maxEnemyPassLimit, limits_.defaultMaxEnemyPass,
              path + "/MaxEnemyPass");
        range(lv.TotalEscaped, 0, std::numeric_limits<int>::max(), 0, path + "/TotalEscaped");
        range(lv.TotalKilled, 0, std::numeric_limits<int>::max(), 0, path + "/TotalKilled");
        range(lv.TotalMoneyWin, 0, gold, fresh ? fresh->TotalMoneyWin : 0, path + "/TotalMoneyWin");
        range(lv.TotalCurrentGold, 0, gold, fresh ? fresh->TotalCurrentGold : 0,
              path + "/TotalCurrentGold");
        range(lv.TotalScoreLevel, 0, std::numeric_limits<int>::max(), 0, path + "/TotalScoreLevel");
        // The size is taken before erasing so that one line can report how many ids went, instead
        // of a line per id.
        const auto before = lv.ListIdTowers.size();
        std::erase_if(lv.ListIdTowers, [&](int id) { return id < 0 || id >= limits_.towerKinds; });
        if (lv.ListIdTowers.size() != before)
            lines.push_back(
                path + "/ListIdTowers: " + std::to_string(before - lv.ListIdTowers.size()) +
                " id(s) outside 0.." + std::to_string(limits_.towerKinds - 1) + " dropped");
        // A reward of 0 is valid, but health must be at least 1.
        map(lv.ListEnemyRewardAmtNew, 0, fresh ? &fresh->ListEnemyRewardAmtNew : nullptr,
            path + "/ListEnemyRewardAmtNew");
        map(lv.ListEnemyHealthNew, 1, fresh ? &fresh->ListEnemyHealthNew : nullptr,
            path + "/ListEnemyHealthNew");
        for (std::size_t r = 0; r < lv.ListRoads.size(); ++r) {
            const Road* freshRoad =
                fresh && r < fresh->ListRoads.size() ? &fresh->ListRoads[r] : nullptr;
            road(lv.ListRoads[r], freshRoad, path + "/ListRoads/" + std::to_string(r));
        }
    }

    bool enemyKnown(int id) const {
        // With no templates there is nothing to check ids against, so every id passes, even a
        // negative one.
        return limits_.enemyTemplates <= 0 || (id >= 0 && id < limits_.enemyTemplates);
    }

    /// A map of enemy id -> value whose keys or values are out of range is put back whole.
    void map(SerializeDictionary& d, int lowest, const SerializeDictionary* fresh,
             const std::string& path) {
        for (const auto& [key, value] : d) {
            if (enemyKnown(key) && value >= lowest && value <= limits_.maxRewardOrHealth)
                continue;
            lines.push_back(path + ": enemy " + std::to_string(key) + " -> " +
                            std::to_string(value) + " is outside its range (enemy ids 0.." +
                            std::to_string(limits_.enemyTemplates - 1) + ", values " +
                            std::to_string(lowest) + ".." +
                            std::to_string(limits_.maxRewardOrHealth) +
                            "); the level's table is put back");
            // The message is built first because `key` and `value` refer into `d`, and the loop
            // must end here because the assignment replaces the entries it walks over. Without a
            // fresh level the map becomes empty.
            d = fresh ? *fresh : SerializeDictionary{};
            return;
        }
    }

    void road(Road& rd, const Road* fresh, const std::string& path) {
        const int lastWave = limits_.wavesPerRoad - 1;
        // TotalWaves holds the index of the last wave: with 5 waves per road the range is 0..4 and
        // a bad value becomes 4.
        range(rd.TotalWaves, 0, lastWave, lastWave, path + "/TotalWaves");
        range(rd.currentWave, 0, lastWave, 0, path + "/currentWave");
        for (std::size_t i = 0; i < rd.ListWaves.size(); ++i) {
            Wave& wv = rd.ListWaves[i];
            const std::string wp = path + "/ListWaves/" + std::to_string(i);
            // The cap keeps the size within int. A position equal to n, one past the last spawn,
            // is accepted.
            const int n = int(std::min<std::size_t>(wv.ListSpawnEnemy.size(), 1u << 30));
            range(wv.currentSpawnEnemy, 0, n, 0, wp + "/currentSpawnEnemy");
            const bool badSpawn =
                std::any_of(wv.ListSpawnEnemy.begin(), wv.ListSpawnEnemy.end(),
                            [&](const SpawnEnemy& s) { return !enemyKnown(s.IdEnemy); });
            if (!badSpawn)
                continue;
            // One unknown id replaces the whole wave, so that spawns and TotalEnemies come from
            // the same source.
            if (fresh && i < fresh->ListWaves.size()) {
                lines.push_back(wp + "/ListSpawnEnemy: an enemy id outside 0.." +
                                std::to_string(limits_.enemyTemplates - 1) +
                                "; the wave's spawns are put back from the level tables");
                wv.ListSpawnEnemy = fresh->ListWaves[i].ListSpawnEnemy;
                wv.TotalEnemies = fresh->ListWaves[i].TotalEnemies;
            } else {
                // With no fresh wave to copy, the known spawns stay in their order and
                // TotalEnemies is recounted to match them.
                std::erase_if(wv.ListSpawnEnemy,
                              [&](const SpawnEnemy& s) { return !enemyKnown(s.IdEnemy); });
                wv.TotalEnemies = int(wv.ListSpawnEnemy.size());
                lines.push_back(wp + "/ListSpawnEnemy: spawns with an enemy id outside 0.." +
                                std::to_string(limits_.enemyTemplates - 1) + " dropped");
            }
            // The position counted into the old list, so it starts over once the spawns have
            // changed. Waves with sound spawns skip this and keep theirs.
            wv.currentSpawnEnemy = 0;
        }
    }

    const PlayerData* fresh_;
    const RecordLimits& limits_;
};

} // namespace

// An empty result means that no difference in shape was found; plain values are not judged here.
std::vector<std::string> RecordCheck::keyProblems(const Json& record) {
    std::vector<std::string> out;
    compareShape(record, sampleShape(), "", out);
    return out;
}

std::vector<std::string> RecordCheck::repair(PlayerData& record, const PlayerData* fresh,
                                             const RecordLimits& limits) {
    Repair r(fresh, limits);
    r.record(record);
    // `lines` is a member, so without the move the return would copy it.
    return std::move(r.lines);
}

std::string RecordCheck::summary(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size() && i < kMaxListed; ++i)
        out += (i ? "; " : "") + lines[i];
    // Lines beyond kMaxListed are only counted: three too many end the text with "; and 3 more".
    // No lines give an empty text.
    if (lines.size() > kMaxListed)
        out += "; and " + std::to_string(lines.size() - kMaxListed) + " more";
    return out;
}
