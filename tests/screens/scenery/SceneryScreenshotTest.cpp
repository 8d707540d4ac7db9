// Pictures of the scenery where a player sees it: the main menu, the level map and a few
// level fields, once while the figures walk and once while they rest. GATEHOLD_SCENERY_SHOTS
// keeps them in a folder for a look.

#include "tests/screens/scenery/SceneryFixture.h"
#include "tests/support/MainScene.h"

#include "game/GameManager.h"
#include "screens/ObjectAnimated.h"
#include "screens/SceneryTypes.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using scenery_test::contentOptions;
using scenery_test::kFps;

class SceneryScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        prepareGameRun();
        registerSceneryTypes();
        skipTutorial(h);
        loadMainScene(h);
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        const char* keep = std::getenv("GATEHOLD_SCENERY_SHOTS");
        dir = keep ? std::filesystem::path(keep) : h.dataDir();
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { engine::Time::setTimeScale(1.0f); }

    void shot(const std::string& name) {
        const auto file = dir / (name + ".png");
        ASSERT_TRUE(h.screenshot(file)) << file;
        EXPECT_GT(std::filesystem::file_size(file), 50000u) << name;
    }
    /// The walking figures below `root` (active ones).
    std::vector<ObjectAnimated*> figures(engine::GameObject* root) {
        std::vector<ObjectAnimated*> out;
        root->getAllInChildren(out, false);
        return out;
    }
    void startLevel(int level) {
        gm->ChangePanel(1);
        gm->PlayerData().IdWorldOpened = 0;
        gm->PlayerData().IdLevelOpened = level;
        if (engine::GameObject* page = gm->LeveListPage.get())
            page->setActive(false);
        gm->initLevel();
        h.step(2);
    }

    engine::Harness h{{}, contentOptions()};
    GameManager* gm = nullptr;
    std::filesystem::path dir;
};

TEST_F(SceneryScreenshots, TheMainMenuAndTheLevelMap) {
    h.step(kFps); // the first rest is over, the figures are on their way
    shot("scenery_menu_walking");
    h.step(int(2.2f * kFps));
    shot("scenery_menu_later");
    gm->ChangePanel(1);
    if (engine::GameObject* menu = gm->MainMenu.get())
        menu->setActive(false);
    if (engine::GameObject* page = gm->LeveListPage.get())
        page->setActive(true);
    h.step(int(4.5f * kFps));
    shot("scenery_map");
}

TEST_F(SceneryScreenshots, LevelFieldsWithTheirFigures) {
    for (int level : {0, 4, 7, 10, 13}) {
        SCOPED_TRACE(level);
        startLevel(level);
        h.step(kFps); // resting at the first point
        shot("scenery_level_" + std::to_string(level) + "_resting");
        h.step(int(2.6f * kFps));
        shot("scenery_level_" + std::to_string(level) + "_walking");
        if (engine::GameObject* l = gm->LevelSelected.get())
            l->setActive(false);
    }
}

} // namespace
