#include "screens/CanvasButtonClickTower.h"

#include "engine/core/GameObject.h"
#include "game/GameManager.h"
#include "screens/LevelObjectScript.h"

#include <spdlog/spdlog.h>

namespace {
/// The level map shows the levels of this world only.
constexpr std::size_t kMapWorld = 0;
} // namespace

bool CanvasButtonClickTower::StartMarkedLevel() {
    const LevelObjectScript* marker = get<LevelObjectScript>();
    if (!marker) {
        spdlog::error("{}: a level-map marker needs a LevelObjectScript on the same object",
                      gameObject().path());
        return false;
    }
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        spdlog::error("{}: no GameManager in the scene, so level {} cannot start",
                      gameObject().path(), marker->NumLevel + 1);
        return false;
    }
    ::PlayerData& record = gm->PlayerData();
    if (record.GameWorlds.ListWorlds.size() <= kMapWorld)
        return false;
    bool open = false;
    for (const Level& level : record.GameWorlds.ListWorlds[kMapWorld].ListLevels)
        if (level.Id == marker->NumLevel && !level.Locked)
            open = true;
    if (!open)
        return false;

    if (engine::GameObject* load = gm->LoadPanel.get())
        load->setActive(true);
    gm->playClick();
    record.IdWorldOpened = marker->NumWorld;
    record.IdLevelOpened = marker->NumLevel;
    if (engine::GameObject* page = gm->LeveListPage.get())
        page->setActive(false);
    gm->initLevel();
    return true;
}

void CanvasButtonClickTower::OnPointerClick(const engine::PointerEvent&) {
    StartMarkedLevel();
}
