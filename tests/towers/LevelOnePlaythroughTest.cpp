// Level 1 of the main scene played as a new player would: only the cannon tower is
// unlocked, the level gold is the level table's, and cannons are built on the sites along
// the road whenever the gold allows. The level must be won.

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "game/GameManager.h"
#include "tests/support/MainScene.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"
#include "towers/TowerManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

TEST(LevelOnePlaythrough, CannonsAloneWinTheFirstLevel) {
    engine::Harness h;
    startMainScene(h);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    gm->MainMenu->setActive(false); // the play button led to the level list
    gm->LoadPanel->setActive(true);
    gm->PlayerData().IdWorldOpened = 0;
    gm->PlayerData().IdLevelOpened = 0;
    gm->LeveListPage->setActive(false);
    gm->initLevel();
    h.step();
    engine::GameObject* level = gm->LevelSelected.get();
    ASSERT_NE(level, nullptr);
    TowerManager* towers = TowerManager::Instance();
    ASSERT_NE(towers, nullptr);
    EXPECT_EQ(gm->TotalLevelDataMoney(), 100);

    // Sites along the road's first bends first (ones covered by a tower's body skipped).
    const int order[] = {2, 3, 7, 6, 4, 1};
    std::size_t built = 0;
    auto buildWhenAffordable = [&] {
        const Tower* cannonTemplate =
            towerOfTemplate(engine::TemplateRef("templates/towers/cannon_1"));
        ASSERT_NE(cannonTemplate, nullptr);
        if (built >= std::size(order) || gm->TotalLevelDataMoney() < cannonTemplate->towerPrice)
            return;
        engine::GameObject* site =
            level->find("BuildSites/BuildSite" + std::to_string(order[built]));
        ASSERT_NE(site, nullptr);
        h.tapWorld(site->transform.position().xy());
        engine::GameObject* cannon = towers->listTowersOptions->find("Button_cannon_1");
        ASSERT_NE(cannon, nullptr);
        h.step();
        h.tapWorld(cannon->transform.position().xy());
        if (site->tag == "BuildSiteFull")
            ++built;
    };

    int mostEscaped = 0;
    int lastWave = 0;
    for (int second = 0; second < 600; ++second) {
        buildWhenAffordable();
        h.run(1.0f);
        const GameStatus s = gm->CurrentState();
        if (s == GameStatus::win || s == GameStatus::gameover)
            break;
        mostEscaped = std::max(mostEscaped, gm->TotalEscaped());
        if (second == 40) {
            std::filesystem::create_directories(GATEHOLD_TOWERS_SHOTS_DIR);
            h.screenshot(std::filesystem::path(GATEHOLD_TOWERS_SHOTS_DIR) /
                         "level_one_main_scene.png");
        }
        lastWave = gm->WaveNumber();
    }
    EXPECT_EQ(gm->CurrentState(), GameStatus::win) << "escaped " << mostEscaped;
    EXPECT_LT(mostEscaped, 10);
    EXPECT_EQ(lastWave, 4) << "all five waves were played";
    EXPECT_GE(built, 2u);
    engine::Time::setTimeScale(1.0f);
}
