/*
 * Starts a level in the running main scene by making the GameManager calls of the map's flow in a
 * fixed order, once the save record is known to hold that level. What the level build needs
 * travels through shared state: the opened world and level go into the player record, and the
 * tutorial answer goes into the settings, where it is replaced just for the duration of the call.
 */
#include "app/LevelStart.h"

#include "engine/core/Engine.h"
#include "engine/settings/Settings.h"
#include "game/GameManager.h"
#include "game/PlayerDataStore.h"

#include <spdlog/spdlog.h>

namespace {
/// The world map shows the levels of this world.
constexpr int kLevelWorld = 0;
} // namespace

bool startLevelFromMap(engine::Engine& engine, int level) {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        spdlog::error("--level {}: the scene has no GameManager, so no level can start; drop "
                      "--scene to play the main scene",
                      level);
        return false;
    }
    ::PlayerData& record = gm->PlayerData();
    const auto& worlds = record.GameWorlds.ListWorlds;
    if (worlds.size() <= std::size_t(kLevelWorld) ||
        worlds[kLevelWorld].ListLevels.size() <= std::size_t(level)) {
        spdlog::error("--level {}: the save record in the data folder has no level {} in world "
                      "{}; start with a fresh --data-dir",
                      level, level, kLevelWorld);
        return false;
    }
    if (worlds[kLevelWorld].ListLevels[std::size_t(level)].Locked)
        spdlog::info("--level {}: the level is still locked in this save; started anyway", level);

    engine::Settings& settings = engine.settings();
    const char* key = PlayerDataStore::kSkipTutorialKey;
    // Read before setInt() below overwrites the key: a player who has not answered yet must end up
    // with no stored key again, not with a stored default.
    const bool hadAnswer = settings.has(key);
    const int answer = settings.getInt(key);
    settings.setInt(key, 1);

    gm->ChangePanel(1);
    if (engine::GameObject* load = gm->LoadPanel.get())
        load->setActive(true);
    gm->playClick();
    // initLevel() takes no level argument, so both ids must be set before it runs.
    record.IdWorldOpened = kLevelWorld;
    record.IdLevelOpened = level;
    if (engine::GameObject* page = gm->LeveListPage.get())
        page->setActive(false);
    gm->initLevel();

    if (hadAnswer)
        settings.setInt(key, answer);
    else
        settings.remove(key);
    return true;
}
