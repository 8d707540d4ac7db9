#pragma once
// Keeps the save record of the player: loads it from the stored settings (or, on the first
// start, from the initial record "quorInit.json" delivered with the content), migrates an
// older record, saves it, and generates a fresh record from the level tables.
// GameManager owns one store for the whole run and forwards its save operations to it; the
// store itself knows nothing of scenes, so it can be used by tools and tests directly.
//
// The record is written only at fixed moments: on the first start right after the initial
// record was read, at the end of the migration, at the end of the generator, and when the
// game asks (a won level, a daily reward, a purchase in the shop).
//
// Damaged data never costs the player progress:
//  - a stored record that cannot be used as it is (bad JSON, nested too deep, a missing,
//    unknown or misspelt key, a value of the wrong kind or outside its range) sets its whole
//    settings file aside as "settings.json.corrupt-<n>" and the record of the backup copy
//    "settings.json.bak" is tried; the backup is never replaced by the damaged file;
//  - when neither record is sound but one could be read, it is kept with its out-of-range
//    values reset to a new record's (each reset is logged) and saved;
//  - when neither can be read, the first one is also kept under "playerData.unreadable"
//    (or "playerData.unreadable-2", ...) in the settings, the other settings stay, the error
//    is logged, and the game continues from the initial record;
//  - a missing or broken initial record is replaced by a record built in memory from the
//    level tables (other stored settings are left alone);
//  - a record with fewer worlds, levels, roads or waves than the tables is completed from
//    the tables, keeping everything it holds.

#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/EnemyCatalogue.h"
#include "game/LevelTables.h"
#include "game/PlayerData.h"
#include "game/RecordCheck.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class PlayerDataStore {
public:
    // ---- Stored settings used by the save record ----------------------------------------
    static constexpr const char* kPlayerDataKey = "playerData";
    static constexpr const char* kSkipTutorialKey = "skipTutorial";
    /// Key (then "-2", "-3", ...) under which an unreadable stored record is kept.
    static constexpr const char* kUnreadableKey = "playerData.unreadable";
    /// Records older than this data version are migrated when loaded.
    static constexpr double kVersion194 = 1.94;

    // ---- Constants of the generator and the migration -----------------------------------
    double currentVersion = 1.94; ///< data version the generator writes
    int numWorld = 0;             ///< index of the last world: one world
    int numLevel = 14;            ///< index of the last level of a world: 15 levels
    int numWave = 4;              ///< index of the last wave of a road: 5 waves
    float timeSpawn = 0.5f;       ///< seconds before each spawn (a boss waits 1 s more)
    /// Index of the last road of level n (roads = value + 1).
    std::vector<int> LevelQntNumRoad{0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1};
    /// Level gold at the start of level n.
    std::vector<int> LevelMoneyStartQnt{100, 200, 300, 700, 700, 700, 700, 400,
                                        500, 500, 300, 500, 300, 300, 300};
    /// Reward base of level n.
    std::vector<int> LevelMoneyLevelWin{60, 60, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
    /// The initial record, a content file (resource path relative to the content root).
    std::string gameDataFileName = "quorInit.json";
    bool generateJsonGame = false; ///< run the generator when the record is loaded
    bool testMode = false;         ///< the generator makes a test record
    /// Where the generator writes the record file at its end; empty: no file is written.
    /// Only tools set it; the game never writes into its content folder.
    std::filesystem::path generatorOutput;
    /// The enemy templates by enemy id (GameManager's `enemies`).
    std::vector<EnemyTemplateInfo> enemies;
    /// Called with the new amount whenever TotalPlayerDataMoney is set (the gold label).
    std::function<void(int)> onTotalMoneyChanged;

    PlayerDataStore(engine::Settings& settings, const engine::Resources& resources,
                    std::vector<EnemyTemplateInfo> enemies);

    /// The record in memory, and its replacement.
    PlayerData& playerData() { return playerData_; }
    const PlayerData& playerData() const { return playerData_; }
    void setPlayerData(PlayerData data) { playerData_ = std::move(data); }

    /// Loads or creates the record (see the file comment); runs once, when GameManager is
    /// created. Then runs the generator when `generateJsonGame` is set.
    void LoadPLayerData();
    /// Stores the record's JSON text under "playerData" and flushes the stored settings.
    /// Returns false when the settings could not be written (the error is logged).
    bool SavePlayerData();
    /// Replaces the record by the initial record; when that is missing or broken, by a
    /// record built from the level tables. Does not save.
    void LoadJsonPlayerData();
    /// The generator: a fresh record from the level tables, every stored setting deleted,
    /// "skipTutorial" set to 0 (1 in test mode), the record saved and, when
    /// `generatorOutput` is set, written there. Returns false when saving or writing failed.
    bool CreateJsonPlayerData();
    /// Writes the record's JSON text to `target` (replacing it atomically). Returns false
    /// and logs the path and reason when it cannot.
    bool GenerateJsonPlayerData(const std::filesystem::path& target) const;
    /// Migration to data version 1.94: rebuilds the level content (spawns, start times,
    /// rewards, health) from the tables, keeps all progress, then saves.
    void executeUpgardeVersion194();
    /// Test-record steps of the generator.
    void openAllTowerForTests();
    void putInitialValuesForTests();

    // ---- Gold and score ------------------------------------------------------------------
    int TotalPlayerDataMoney() const { return playerData_.TotalMoney; }
    /// Stores the amount, then tells `onTotalMoneyChanged`.
    void setTotalPlayerDataMoney(int amount);
    /// TotalMoney + amount and TotalMoney - amount, held within the int range. No save.
    void addPlayerMoney(int amount);
    void subtractPlayerMoney(int amount);
    /// The text every persistent-gold label shows: TotalMoney in decimal.
    std::string goldText() const { return std::to_string(playerData_.TotalMoney); }
    int TotalPlayerScore() const { return playerData_.TotalScore; }
    void setTotalPlayerScore(int score) { playerData_.TotalScore = score; }

    engine::Settings& settings() { return settings_; }

    /// The ranges a stored record is held to, from the constants above and the templates.
    RecordLimits recordLimits() const;

private:
    /// The tables as the generator and the migration use them.
    struct Tables {
        SpawnTable spawns;
        std::vector<SerializeDictionary> rewards; ///< by level
        std::vector<SerializeDictionary> health;  ///< by level
        TowerTable towers;
        WaveTimeTable waveTimes;
    };
    static Tables buildTables();

    /// Steps 1 to 5 of the generator: a new record with the level content of the tables.
    void buildFreshRecord(bool testRecord);
    /// Appends every world, level, road and wave the tables have and the record lacks, as
    /// the generator builds them. Returns true when it added anything.
    bool completeFromTables(const Tables& t, bool unlockAll);
    Level makeLevel(int world, int level, const Tables& t, bool locked) const;
    Wave makeWave(int world, int level, int road, int wave, const Tables& t) const;
    /// The spawns of one table entry; a boss waits `timeSpawn` + `bossExtraWait`.
    std::vector<SpawnEnemy> makeSpawns(const std::vector<int>& ids, float bossExtraWait) const;
    const EnemyTemplateInfo& enemyTemplate(int id) const;
    /// What examine() found in one stored record text.
    struct StoredRecord {
        bool readable = false;           ///< parsed with the game's shape and kinds
        std::string fault;               ///< why not, when not readable
        PlayerData data;                 ///< the record, its out-of-range values reset
        std::vector<std::string> resets; ///< one line per value reset
    };
    StoredRecord examine(const std::string& text);
    /// The record the generator would build for a new player, leaving playerData_ alone.
    PlayerData freshRecord();
    /// The recovery order of the file comment; true when a stored record was taken.
    bool loadStoredRecord();
    /// Keeps an unreadable stored record under a free "playerData.unreadable" key.
    void keepUnreadable(const std::string& text, const std::string& reason);

    engine::Settings& settings_;
    const engine::Resources& resources_;
    PlayerData playerData_;
};
