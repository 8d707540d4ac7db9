// The level map inside the game's main scene, the way a player reaches it: the level list
// shows the map with a marker per level, and a tap on the first level's marker opens that
// level's field.

#include "engine/core/Scene.h"
#include "engine/harness/Harness.h"
#include "engine/ui/UiRect.h"
#include "game/GameManager.h"
#include "screens/LevelObjectScript.h"
#include "screens/LevelScript.h"
#include "tests/support/MainScene.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

constexpr int kLevels = 15;

class LevelMapInMainScene : public ::testing::Test {
protected:
    void SetUp() override {
        startMainScene(h, TutorialQuestion::asked);
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
    }
    void TearDown() override { resetGameSingletons(); }

    std::filesystem::path shot(const std::string& name) {
        const char* keep = std::getenv("GATEHOLD_LEVEL_SHOTS");
        return std::filesystem::path(keep ? keep : h.dataDir().string()) / name;
    }

    engine::Harness h;
    GameManager* gm = nullptr;
};

TEST_F(LevelMapInMainScene, TheLevelListShowsTheMapAndItsFirstMarkerStartsLevelOne) {
    gm->ChangePanel(1); // the level list, as the play button leads there
    h.step(2);
    ASSERT_TRUE(gm->LeveListPage.exists());
    ASSERT_TRUE(gm->LeveListPage->activeInHierarchy());
    engine::GameObject* stage = gm->LeveListPage->find("Stage");
    ASSERT_NE(stage, nullptr);
    auto* map = stage->get<LevelScript>();
    ASSERT_NE(map, nullptr);
    // One marker per level; the map's scenery (a figure or two) is no marker.
    std::size_t markers = 0;
    for (const auto& child : stage->children())
        markers += child->get<LevelObjectScript>() != nullptr;
    EXPECT_EQ(markers, std::size_t(kLevels));
    ASSERT_TRUE(h.screenshot(shot("main_level_list.png")));

    // a new player: level 1 is open
    ASSERT_FALSE(gm->PlayerData().GameWorlds.ListWorlds.at(0).ListLevels.at(0).Locked);
    h.tapScreen(map->markerSpots.at(0));
    h.step(3);
    EXPECT_FALSE(gm->LeveListPage->activeSelf());
    ASSERT_TRUE(gm->LevelSelected.exists());
    EXPECT_EQ(gm->LevelSelected->name, "World0Level0");
    EXPECT_TRUE(gm->LevelSelected->activeInHierarchy());
    ASSERT_TRUE(h.screenshot(shot("main_level_1.png")));
}

} // namespace
