// The first minute of a new player: on the first level the ring and the hand show the first
// free build site from the countdown on, the hand moves to the build menu's first button
// once the site is tapped, and both leave with the first tower. A player who has won the
// level, or who plays another level, sees nothing.

#include "MainSceneRun.h"

#include "screens/LevelScript.h"
#include "towers/BuildSiteHint.h"

namespace {

BuildSiteHint* hint(engine::Harness& h) {
    engine::GameObject* o = h.scene().find("BuildSiteHint");
    return o ? o->get<BuildSiteHint>() : nullptr;
}

bool pictured(engine::Harness& h) {
    engine::GameObject* ring = h.scene().find("BuildSiteHint/Ring");
    engine::GameObject* hand = h.scene().find("BuildSiteHint/Hand");
    return ring && hand && ring->activeInHierarchy() && hand->activeInHierarchy();
}

} // namespace

class BuildSiteHintTest : public MainSceneRun {};

TEST_F(BuildSiteHintTest, PointsAtTheFirstSiteThenAtTheMenuAndLeavesWithTheFirstTower) {
    ASSERT_NE(hint(h), nullptr);
    EXPECT_FALSE(pictured(h)) << "nothing is pointed at on the main menu";

    openLevelFromTheMap(0);
    h.step(3);
    ASSERT_TRUE(CountdownController::Instance()->running());
    engine::GameObject* first = sites().front();
    ASSERT_EQ(first->tag, TowerManager::kFreeSiteTag);
    EXPECT_TRUE(hint(h)->showing()) << "the hint shows during the countdown";
    EXPECT_TRUE(pictured(h));
    EXPECT_NEAR((hint(h)->target() - at(first)).length(), 0.0f, 1e-3f)
        << "the hand points at " << first->name;
    EXPECT_NEAR((at(h.scene().find("BuildSiteHint/Ring")) - at(first)).length(), 0.0f, 1e-3f);

    h.tapWorld(at(first));
    h.step();
    engine::GameObject* menu = towers()->listTowersOptions.get();
    ASSERT_TRUE(menu && menu->activeInHierarchy());
    const auto buttons = gm()->FindObjectsInChilds(TowerManager::kTowerButtonTag, menu);
    ASSERT_FALSE(buttons.empty());
    EXPECT_NEAR((hint(h)->target() - at(buttons.front())).length(), 0.0f, 1e-3f)
        << "with the build menu open the hand points at its first button";

    h.step();
    h.tapWorld(at(buttons.front()));
    h.step();
    ASSERT_EQ(towers()->BuyTowerList.size(), 1u) << "the tap on the button built a tower";
    EXPECT_FALSE(hint(h)->showing());
    EXPECT_FALSE(pictured(h)) << "the hint leaves with the first tower";
}

TEST_F(BuildSiteHintTest, ShowsNothingToAPlayerWhoHasWonTheFirstLevel) {
    std::vector<Level>& levels = gm()->PlayerData().GameWorlds.ListWorlds.front().ListLevels;
    levels.front().maxStars = 1;
    openLevelFromTheMap(0);
    h.step(3);
    EXPECT_FALSE(hint(h)->showing());
    EXPECT_FALSE(pictured(h));
}

TEST_F(BuildSiteHintTest, ShowsNothingOnTheSecondLevel) {
    std::vector<Level>& levels = gm()->PlayerData().GameWorlds.ListWorlds.front().ListLevels;
    levels[1].Locked = false;
    h.scene().find("Canvas/LevelListPage/Stage")->get<LevelScript>()->ReloadLevels();
    openLevelFromTheMap(1);
    h.step(3);
    EXPECT_FALSE(hint(h)->showing());
    EXPECT_FALSE(pictured(h));
}
