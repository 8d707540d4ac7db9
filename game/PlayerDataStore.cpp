/*
 * Loads, checks, builds, migrates and saves the one player record, playerData_. LoadPLayerData
 * tries the stored record and its backup first, then the initial record of the content, and as a
 * last step builds one from the level tables. completeFromTables is shared by all of these paths:
 * it adds whatever a record lacks, and so also builds a whole record out of an empty one. The
 * builders write straight into playerData_, which is why freshRecord moves the current record out
 * of the way while they run. The gold methods change the record and tell the listener but do not
 * save.
 */
#include "game/PlayerDataStore.h"

#include "engine/core/JsonLimits.h"
#include "engine/core/Saturating.h"
#include "game/RecordCheck.h"
#include "game/RecordText.h"

#include <spdlog/spdlog.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxEnemyPass = 10;      ///< escapes that lose a level
constexpr float kBossExtraWait = 1.0f; ///< more seconds a boss waits in a new record
constexpr int kFirstTowerKind = 0;     ///< tower kind every new record owns
/// Tower kinds the test record owns besides the first, in this order.
constexpr int kTestTowerKinds[] = {3, 6, 7, 8, 4, 1};
constexpr int kTestTotalMoney = 2000;
// Indexed by level, so level 7 starts with 4000. makeLevel reads it with at(), so it needs an
// entry for each level up to numLevel.
const std::vector<int> kTestLevelMoneyStart{1000, 2000, 3000, 7000, 7000, 7000, 7000, 4000,
                                            5000, 5000, 3000, 5000, 3000, 3000, 3000};

} // namespace

PlayerDataStore::PlayerDataStore(engine::Settings& settings, const engine::Resources& resources,
                                 std::vector<EnemyTemplateInfo> enemyTemplates)
    : enemies(std::move(enemyTemplates)), settings_(settings), resources_(resources) {}

// ---- Loading and saving ------------------------------------------------------------------

RecordLimits PlayerDataStore::recordLimits() const {
    // numWorld, numLevel and numWave are highest indexes, not counts, as the loops with <= below
    // show; hence the + 1.
    RecordLimits limits;
    limits.worlds = numWorld + 1;
    limits.levelsPerWorld = numLevel + 1;
    limits.wavesPerRoad = numWave + 1;
    limits.enemyTemplates = int(enemies.size());
    return limits;
}

// Judges one stored text without touching the settings. There are three results: not readable,
// with the reason in `fault`; readable with entries in `resets`, meaning that `data` has already
// been repaired; or readable with no resets, meaning that the record can be used as it stands.
PlayerDataStore::StoredRecord PlayerDataStore::examine(const std::string& text) {
    StoredRecord r;
    // A record as the game writes it is read straight into the record; anything else goes
    // through the checks that name what is wrong with it.
    if (!RecordText::read(text, r.data)) {
        nlohmann::ordered_json j;
        std::string reason;
        if (!engine::JsonLimits::parse(text, j, reason)) {
            r.fault = reason;
            return r;
        }
        // Runs on the tree before any value is read, so a record with the wrong fields is refused
        // as a whole and not filled up with defaults.
        const std::vector<std::string> keys = RecordCheck::keyProblems(j);
        if (!keys.empty()) {
            r.fault = "its fields are not those the game writes: " + RecordCheck::summary(keys);
            return r;
        }
        try {
            from_json(j, r.data);
        } catch (const std::invalid_argument& e) {
            r.fault = e.what();
            return r;
        }
    }
    // What a new player gets is what an out-of-range value is put back to.
    std::optional<PlayerData> fresh;
    // Failing to build the comparison record must not cost the player the stored one, so the check
    // goes on without it and repair() gets a null pointer.
    try {
        fresh = freshRecord();
    } catch (const std::exception& e) {
        spdlog::warn("Save: the level tables cannot be built to check the stored record ({}); "
                     "values outside their ranges are reset to 0.",
                     e.what());
    }
    r.resets = RecordCheck::repair(r.data, fresh ? &*fresh : nullptr, recordLimits());
    r.readable = true;
    return r;
}

// Gives a new player's record and leaves playerData_ as it was. buildFreshRecord writes into the
// member, so the current record is moved out first and moved back on both ways out. It asks for no
// test record, which would also replace LevelMoneyStartQnt, and that is not restored here.
PlayerData PlayerDataStore::freshRecord() {
    PlayerData kept = std::move(playerData_);
    try {
        buildFreshRecord(false);
    } catch (...) {
        // Without this an exception would leave a half-built record in place of the player's.
        playerData_ = std::move(kept);
        throw;
    }
    PlayerData fresh = std::move(playerData_);
    playerData_ = std::move(kept);
    return fresh;
}

bool PlayerDataStore::loadStoredRecord() {
    // The record of the settings file, then that of its backup copy. A record that cannot
    // be used as it is sets its whole file aside (the store then loads the backup); a
    // readable one whose values were partly out of range is kept as a last resort.
    std::optional<StoredRecord> salvage;
    engine::Settings::Values salvageValues;
    std::optional<engine::Settings::Values> firstValues;
    std::string firstText;
    std::string firstFault;
    // Each turn judges the record the settings hold at that moment; setAsideLoaded() then
    // exchanges the loaded values for those of the backup. The loop ends with an accepted record,
    // when no record is left, or when nothing more could be set aside.
    while (settings_.has(kPlayerDataKey)) {
        const std::string text = settings_.getString(kPlayerDataKey);
        StoredRecord r = examine(text);
        // A repaired record is not accepted here, since the backup may still hold one that needs
        // no repair.
        if (r.readable && r.resets.empty()) {
            playerData_ = std::move(r.data);
            // firstValues is filled only after a record was turned down, so here the accepted one
            // came from the backup and is written out again.
            if (firstValues) {
                spdlog::warn("Save: the game continues from the record of the backup copy "
                             "'{}.bak'; the damaged file was set aside beside it.",
                             settings_.file().string());
                SavePlayerData();
            }
            return true;
        }
        const std::string fault =
            r.readable ? "values outside their ranges: " + RecordCheck::summary(r.resets) : r.fault;
        // Copied before setAsideLoaded() replaces the loaded values. Only the first file's are
        // kept, for the case that nothing turns out to be usable.
        if (!firstValues) {
            firstValues = settings_.values();
            firstText = text;
            firstFault = fault;
        }
        // The first repairable record wins, so the main file's goes before the backup's. Its
        // settings are copied along with it.
        if (r.readable && !salvage) {
            salvageValues = settings_.values();
            salvage = std::move(r);
        }
        if (!settings_.setAsideLoaded("the save record \"" + std::string(kPlayerDataKey) +
                                      "\" cannot be used: " + fault))
            break;
    }
    if (salvage) {
        // Restores the settings of the file the salvaged record came from, so that the record and
        // the other values belong together again.
        settings_.setValues(std::move(salvageValues));
        playerData_ = std::move(salvage->data);
        for (const std::string& line : salvage->resets)
            spdlog::warn("Save: reset in the stored record: {}", line);
        spdlog::warn("Save: the stored record was kept with {} value(s) reset (listed above); "
                     "the original file was set aside beside '{}'.",
                     salvage->resets.size(), settings_.file().string());
        SavePlayerData();
        return true;
    }
    if (firstValues) {
        // Nothing usable: the other settings (volumes, the tutorial answer, the reward
        // timer) of the first file stay, and its record is kept for recovery by hand.
        settings_.setValues(std::move(*firstValues));
        keepUnreadable(firstText, firstFault);
        // The text now lives under the key chosen by keepUnreadable. Returning false makes
        // LoadPLayerData put an initial record under this one and flush, which also writes the
        // kept copy.
        settings_.remove(kPlayerDataKey);
    }
    return false;
}

void PlayerDataStore::LoadPLayerData() {
    const bool loaded = loadStoredRecord();
    if (loaded) {
        // The migration completes and saves the record itself. A newer record is saved again only
        // if something was added, so an intact one is not rewritten at each start.
        if (playerData_.GameVersion < kVersion194) {
            executeUpgardeVersion194();
        } else if (completeFromTables(buildTables(), false)) {
            spdlog::warn("Save: the stored record lacked levels, roads or waves of the level "
                         "tables; they were added and the record was saved again.");
            SavePlayerData();
        }
    }
    if (!loaded) {
        // Saved at once, so the next start finds a stored record.
        LoadJsonPlayerData();
        SavePlayerData();
    }
    // Discards the record that was just loaded: CreateJsonPlayerData builds a new one and clears
    // all the stored settings.
    if (generateJsonGame)
        CreateJsonPlayerData();
}

bool PlayerDataStore::SavePlayerData() {
    settings_.setString(kPlayerDataKey, playerData_.toJsonText());
    return settings_.flush();
}

// Fills playerData_ but does not save; that is the caller's part. A missing file and a faulty one
// are handled alike, by building the record from the tables.
void PlayerDataStore::LoadJsonPlayerData() {
    try {
        playerData_ = PlayerData::fromJsonText(resources_.loadText(gameDataFileName));
    } catch (const std::exception& e) {
        spdlog::error("Save: the initial record '{}' under the content root '{}' cannot be used: "
                      "{}. The record is built from the level tables instead; restore the "
                      "file or regenerate it with 'gatehold generate-save'.",
                      gameDataFileName, resources_.root().string(), e.what());
        buildFreshRecord(false);
        return;
    }
    // Completes only the record in memory. The content file stays as it is, so the warning returns
    // whenever a record is started from it.
    if (completeFromTables(buildTables(), false))
        spdlog::warn("Save: the initial record '{}' lacked levels, roads or waves of the level "
                     "tables; they were added. Regenerate it with 'gatehold generate-save'.",
                     gameDataFileName);
}

void PlayerDataStore::keepUnreadable(const std::string& text, const std::string& reason) {
    std::string key = kUnreadableKey;
    // Looks for a free key so that no record kept earlier is overwritten: the first gets the plain
    // key, the next "-2", then "-3".
    for (int n = 2; settings_.has(key); ++n)
        key = std::string(kUnreadableKey) + "-" + std::to_string(n);
    if (text.empty()) {
        spdlog::error("Save: the stored setting \"{}\" in '{}' holds no record text ({}); the "
                      "game continues from the initial record '{}'.",
                      kPlayerDataKey, settings_.file().string(), reason, gameDataFileName);
        return;
    }
    settings_.setString(key, text);
    spdlog::error("Save: the stored record \"{}\" in '{}' cannot be read: {}. It is kept "
                  "unchanged under \"{}\" in the same file; the game continues from the initial "
                  "record '{}'.",
                  kPlayerDataKey, settings_.file().string(), reason, key, gameDataFileName);
}

// ---- Generator ---------------------------------------------------------------------------

PlayerDataStore::Tables PlayerDataStore::buildTables() {
    Tables t;
    // The lists of a new Tables are empty, so entry l of rewards and health belongs to level l,
    // which makeLevel and the migration rely on.
    t.spawns = LevelTables::mountLevels(t.rewards, t.health);
    t.towers = LevelTables::getIdTowerEnabledLevels();
    t.waveTimes = LevelTables::mountLevelsWaveTimeSpawn();
    return t;
}

// Replaces playerData_ before the tables are read. When a table or an enemy template is missing,
// the exception leaves an incomplete record behind, so a caller that needs the old one must keep
// it, as freshRecord does.
void PlayerDataStore::buildFreshRecord(bool testRecord) {
    playerData_ = PlayerData{};
    playerData_.TotalMoney = 0;
    playerData_.IdWorldOpened = 0;
    playerData_.IdLevelOpened = 0;
    playerData_.GameVersion = currentVersion;
    const Tables t = buildTables();
    playerData_.ListUpgradePlayerData.push_back({kFirstTowerKind, 0});
    // Has to come before completeFromTables, because makeLevel copies the starting gold from
    // LevelMoneyStartQnt, which the test values replace.
    if (testRecord) {
        openAllTowerForTests();
        putInitialValuesForTests();
    }
    completeFromTables(t, testRecord);
}

bool PlayerDataStore::CreateJsonPlayerData() {
    buildFreshRecord(testMode);
    // Cleared only after the build has succeeded, so an exception there leaves the stored settings
    // alone. The tutorial setting must follow, or it would be cleared too.
    settings_.removeAll();
    settings_.setInt(kSkipTutorialKey, testMode ? 1 : 0);
    bool ok = SavePlayerData();
    // The call stands left of && so that the file is written even when saving to the settings
    // failed; the result is true only if both worked.
    if (!generatorOutput.empty())
        ok = GenerateJsonPlayerData(generatorOutput) && ok;
    return ok;
}

// Appends to the first kind, which buildFreshRecord has already added, so the list becomes 0, 3,
// 6, 7, 8, 4, 1.
void PlayerDataStore::openAllTowerForTests() {
    for (int id : kTestTowerKinds)
        playerData_.ListUpgradePlayerData.push_back({id, 0});
}

void PlayerDataStore::putInitialValuesForTests() {
    // Changes the store itself, not just the record: levels made later by this store start with
    // the test gold as well.
    LevelMoneyStartQnt = kTestLevelMoneyStart;
    playerData_.TotalMoney = kTestTotalMoney;
}

// Goes through worlds, levels, roads and waves and appends what is missing at the end of each
// list; entries that exist are not changed. It relies on the position in a list being the id. Each
// step adds at most one entry, so comparing the size with the index is enough. Returns whether
// anything was added, which tells the caller whether to save or warn.
bool PlayerDataStore::completeFromTables(const Tables& t, bool unlockAll) {
    bool added = false;
    auto& worlds = playerData_.GameWorlds.ListWorlds;
    for (int w = 0; w <= numWorld; ++w) {
        if (int(worlds.size()) <= w) {
            World world;
            world.IdWorld = w;
            world.NameWorld = "World " + std::to_string(w);
            world.Locked = w != 1;
            worlds.push_back(std::move(world));
            added = true;
        }
        // Taken only after a missing world was appended, because push_back can move the elements
        // and would leave an earlier reference dangling. The same holds for roads and waves below.
        auto& levels = worlds[std::size_t(w)].ListLevels;
        for (int l = 0; l <= numLevel; ++l) {
            if (int(levels.size()) <= l) {
                // A level added to an existing record opens when the one before it was won.
                const bool opened =
                    unlockAll || l == 0 || (l > 0 && levels[std::size_t(l - 1)].maxStars > 0);
                // If a record has levels 0 to 9 and level 9 has stars, level 10 is added open.
                // Level 11 is then added locked, because the new level 10 has no stars. Without
                // unlockAll a new record therefore opens level 0 alone.
                levels.push_back(makeLevel(w, l, t, !opened));
                added = true;
            }
            auto& roads = levels[std::size_t(l)].ListRoads;
            // The entry is the level's highest road index, so 1 stands for roads 0 and 1. The
            // spawn and time tables must have rows for each of them, or makeWave throws.
            for (int r = 0; r <= LevelQntNumRoad.at(std::size_t(l)); ++r) {
                if (int(roads.size()) <= r) {
                    Road road;
                    road.Id = r;
                    road.IdLevel = l;
                    road.Name = "Road " + std::to_string(r);
                    road.TotalWaves = numWave;
                    roads.push_back(std::move(road));
                    added = true;
                }
                auto& waves = roads[std::size_t(r)].ListWaves;
                for (int i = 0; i <= numWave; ++i) {
                    if (int(waves.size()) <= i) {
                        waves.push_back(makeWave(w, l, r, i, t));
                        added = true;
                    }
                }
            }
        }
    }
    return added;
}

// Builds a level without roads; completeFromTables adds those next. The at() lookups throw
// std::out_of_range when a table is shorter than numLevel demands, so a new level needs an entry
// in each of them.
Level PlayerDataStore::makeLevel(int world, int level, const Tables& t, bool locked) const {
    const auto l = std::size_t(level);
    Level lv;
    lv.Id = level;
    lv.IdWorld = world;
    lv.Locked = locked;
    lv.MaxEnemyPass = kMaxEnemyPass;
    lv.Name = "Level " + std::to_string(level);
    lv.TotalEscaped = 0;
    lv.TotalKilled = 0;
    lv.TotalMoneyWin = LevelMoneyLevelWin.at(l);
    lv.TotalCurrentGold = LevelMoneyStartQnt.at(l);
    lv.maxStars = 0;
    lv.ListIdTowers = t.towers.at(level);
    lv.ListEnemyRewardAmtNew = t.rewards.at(l);
    lv.ListEnemyHealthNew = t.health.at(l);
    return lv;
}

Wave PlayerDataStore::makeWave(int world, int level, int road, int wave, const Tables& t) const {
    // The tables have keys for world 0 only, so a higher numWorld makes this lookup throw until
    // they cover the new world.
    const auto& ids = t.spawns.at(LevelTables::spawnKey(world, level, road, wave));
    Wave wv;
    wv.Id = wave;
    wv.IdRoad = road;
    wv.Name = "Wave " + std::to_string(wave);
    wv.TimeStart =
        t.waveTimes.at(LevelTables::getStringArrayLevelRoad(level, road)).at(std::size_t(wave));
    // Taken from the parsed ids, so the count and the spawn list agree: the cell "0x5 1 0 0 1 1"
    // gives 5 + 5 = 10.
    wv.TotalEnemies = int(ids.size());
    wv.ListSpawnEnemy = makeSpawns(ids, kBossExtraWait);
    return wv;
}

// Makes one spawn per id in the order of the cell; the spawn's own Id is its place in the wave,
// while IdEnemy names the kind. New waves pass kBossExtraWait and the migration passes 0, so the
// extra wait is the one difference between the two.
std::vector<SpawnEnemy> PlayerDataStore::makeSpawns(const std::vector<int>& ids,
                                                    float bossExtraWait) const {
    std::vector<SpawnEnemy> spawns;
    spawns.reserve(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const EnemyTemplateInfo& enemy = enemyTemplate(ids[k]);
        SpawnEnemy s;
        s.Id = int(k);
        s.IdEnemy = ids[k];
        s.Enemy = enemy.path;
        s.TimeSpawn = enemy.isBoss ? timeSpawn + bossExtraWait : timeSpawn;
        spawns.push_back(std::move(s));
    }
    return spawns;
}

// The id is the index into `enemies`, so the templates must be listed in order of id without gaps.
// The reference is valid only until that list changes.
const EnemyTemplateInfo& PlayerDataStore::enemyTemplate(int id) const {
    if (id < 0 || std::size_t(id) >= enemies.size())
        throw std::out_of_range("Save: the level tables use enemy id " + std::to_string(id) +
                                " but GameManager has " + std::to_string(enemies.size()) +
                                " enemy templates; add '" + EnemyCatalogue::templatePath(id) +
                                ".json' to the content.");
    return enemies[std::size_t(id)];
}

// ---- Migration ---------------------------------------------------------------------------

void PlayerDataStore::executeUpgardeVersion194() {
    // Becomes permanent only with the save at the end. If a lookup throws on the way, the stored
    // record keeps its old version and the next start migrates it again.
    playerData_.GameVersion = kVersion194;
    const Tables t = buildTables();
    // The level start reads every road and wave of the tables; a record that lacks some
    // gets them first, so that the rewrite below has a place for every entry.
    completeFromTables(t, false);
    // Overwrites only what comes from the tables: rewards, health, start times and spawns. Gold,
    // stars and locks of existing levels stay as the player left them. Plain indexing is enough
    // for the lists because completeFromTables has just filled them.
    auto& worlds = playerData_.GameWorlds.ListWorlds;
    for (int w = 0; w <= numWorld; ++w) {
        for (int l = 0; l <= numLevel; ++l) {
            Level& level = worlds[std::size_t(w)].ListLevels[std::size_t(l)];
            level.ListEnemyRewardAmtNew = t.rewards.at(std::size_t(l));
            level.ListEnemyHealthNew = t.health.at(std::size_t(l));
            for (int r = 0; r <= LevelQntNumRoad.at(std::size_t(l)); ++r) {
                Road& road = level.ListRoads[std::size_t(r)];
                const auto& times = t.waveTimes.at(LevelTables::getStringArrayLevelRoad(l, r));
                for (int i = 0; i <= numWave; ++i) {
                    Wave& wave = road.ListWaves[std::size_t(i)];
                    const auto& ids = t.spawns.at(LevelTables::spawnKey(w, l, r, i));
                    wave.TimeStart = times.at(std::size_t(i));
                    wave.TotalEnemies = int(ids.size());
                    // Every spawn of a migrated record waits timeSpawn, bosses included.
                    wave.ListSpawnEnemy = makeSpawns(ids, 0.0f);
                }
            }
        }
    }
    SavePlayerData();
}

// ---- Writing the initial record -----------------------------------------------------------

bool PlayerDataStore::GenerateJsonPlayerData(const std::filesystem::path& target) const {
    const std::string text = playerData_.toJsonText();
    // Reports the cause from errno, so errno must still hold the failed call's value when this is
    // called.
    auto fail = [&](const std::string& what) {
        spdlog::error("Save: cannot write the record file '{}': {}: {}. Choose a writable "
                      "path in an existing folder.",
                      target.string(), what, std::strerror(errno));
        return false;
    };
    if (target.empty() || target.filename().empty()) {
        // No system call has failed at this point, so errno is set by hand to give the message a
        // cause.
        errno = EINVAL;
        return fail("the path names no file");
    }
    // Write next to the target under a fresh name (created exclusively, so nothing else is
    // written through), then move it over the target in one step.
    std::string tmp = (target.parent_path() / (target.filename().string() + ".XXXXXX")).string();
    if (target.parent_path().empty())
        tmp = target.filename().string() + ".XXXXXX";
    // mkstemp writes the chosen name into tmp, hence data(). It creates the file with access for
    // the owner only, which fchmod then widens to reading by everyone. The file lies in the
    // target's folder because rename() cannot move between file systems.
    const int fd = ::mkstemp(tmp.data());
    if (fd < 0)
        return fail("cannot create a temporary file beside it");
    ::fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    std::size_t done = 0;
    while (done < text.size()) {
        // write() may take fewer bytes than offered, so `done` counts what was accepted and the
        // loop continues from there.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            // A signal interrupted the call before anything was written; the same piece is tried
            // again.
            if (errno == EINTR)
                continue;
            // close() and unlink() may change errno, so the cause is saved before the clean-up and
            // put back for fail().
            const int err = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            errno = err;
            return fail("writing failed");
        }
        done += std::size_t(n);
    }
    // The data is forced to disk before the rename, so that after a crash the target's name does
    // not point to a file whose content was never written. close() is checked because it can
    // report a late write error.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        return fail("writing failed");
    }
    // Until this succeeds the old target is untouched; on failure only the temporary file is
    // removed.
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        errno = err;
        return fail("cannot replace the file");
    }
    return true;
}

// ---- Gold ----------------------------------------------------------------------------------

void PlayerDataStore::setTotalPlayerDataMoney(int amount) {
    // Stored before the listener is called, so a listener that reads the record sees the new
    // amount. It is also called when the amount is unchanged.
    playerData_.TotalMoney = amount;
    if (onTotalMoneyChanged)
        onTotalMoneyChanged(amount);
}

void PlayerDataStore::addPlayerMoney(int amount) {
    setTotalPlayerDataMoney(engine::saturatingAdd(playerData_.TotalMoney, amount));
}

// Does not check whether the player can afford it: with 100 gold, subtracting 150 stores -50.
// Callers have to compare first.
void PlayerDataStore::subtractPlayerMoney(int amount) {
    setTotalPlayerDataMoney(engine::saturatingSub(playerData_.TotalMoney, amount));
}
