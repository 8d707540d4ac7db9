// The first minute of a new player: on the first level the ring and the hand show the first
// free build site a reader meets (top to bottom, left to right) from the countdown on, the
// hand moves to the build menu's first button once the site is tapped, and both leave with
// the first tower. A player who has won the level, or who plays another level, sees
// nothing. The reading order itself is checked on a few loose objects.

#include "MainSceneRun.h"

#include "screens/LevelScript.h"
#include "towers/BuildSiteHint.h"

#include <algorithm>
#include <cmath>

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

/// The free site no other free site comes before on the screen: none lies higher by a row
/// or more, and none of its row lies to its left.
engine::GameObject* firstReadFreeSite(const std::vector<engine::GameObject*>& sites) {
    auto before = [](engine::Vec3 a, engine::Vec3 b) {
        const float rowHeight = BuildSiteHint::kReadingRowHeight;
        return a.y - b.y >= rowHeight || (std::abs(a.y - b.y) < rowHeight && a.x < b.x);
    };
    for (engine::GameObject* s : sites) {
        if (s->tag != TowerManager::kFreeSiteTag)
            continue;
        const bool first = std::none_of(sites.begin(), sites.end(), [&](engine::GameObject* o) {
            return o != s && o->tag == TowerManager::kFreeSiteTag &&
                   before(o->transform.position(), s->transform.position());
        });
        if (first)
            return s;
    }
    return nullptr;
}

} // namespace

TEST(BuildSiteReadingOrder, RowsFromTheTopEachFromTheLeft) {
    struct Case {
        const char* what;
        std::vector<engine::Vec2> at; ///< object i at at[i]
        std::vector<int> order;       ///< indexes of the objects in reading order
    };
    const Case cases[] = {
        {"one column, top down", {{0, -1}, {0, 1}, {0, 0}}, {1, 2, 0}},
        {"one row, left to right", {{2, 0}, {-3, 0}, {0, 0}}, {1, 2, 0}},
        {"a lower site on the left is read in the higher site's row",
         {{4.6f, 0.3f}, {-4.3f, -0.2f}},
         {1, 0}},
        {"a site lower by more than a pad's height starts the next row",
         {{5, 1.0f}, {-5, 0.3f}},
         {0, 1}},
        {"the row is measured from its highest site, not from its neighbour",
         {{3, 1.0f}, {0, 0.5f}, {-3, 0.0f}},
         {1, 0, 2}},
        {"two objects at one point keep their given order", {{1, 1}, {1, 1}}, {0, 1}},
    };
    engine::Harness h;
    for (const Case& c : cases) {
        std::vector<engine::GameObject*> objects;
        for (std::size_t i = 0; i < c.at.size(); ++i) {
            engine::GameObject* o = h.scene().createObject("Site" + std::to_string(i));
            o->transform.setPosition(c.at[i]);
            objects.push_back(o);
        }
        const std::vector<engine::GameObject*> read = BuildSiteHint::inReadingOrder(objects);
        std::vector<int> order;
        for (engine::GameObject* o : read)
            order.push_back(int(std::find(objects.begin(), objects.end(), o) - objects.begin()));
        EXPECT_EQ(order, c.order) << c.what;
    }
}

class BuildSiteHintTest : public MainSceneRun {};

TEST_F(BuildSiteHintTest, PointsAtTheFirstSiteThenAtTheMenuAndLeavesWithTheFirstTower) {
    ASSERT_NE(hint(h), nullptr);
    EXPECT_FALSE(pictured(h)) << "nothing is pointed at on the main menu";

    openLevelFromTheMap(0);
    h.step(3);
    ASSERT_TRUE(CountdownController::Instance()->running());
    engine::GameObject* first = firstReadFreeSite(sites());
    ASSERT_NE(first, nullptr);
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

TEST_F(BuildSiteHintTest, FollowsTheSitesOnTheScreenNotTheirNumbers) {
    openLevelFromTheMap(0);
    h.step(3);
    engine::GameObject* first = firstReadFreeSite(sites());
    ASSERT_NE(first, nullptr);
    ASSERT_NEAR((hint(h)->target() - at(first)).length(), 0.0f, 1e-3f);
    // The site the hand points at goes to the bottom of the field: a reader meets it last.
    first->transform.setPosition(engine::Vec2{at(first).x, -3.0f});
    h.step();
    engine::GameObject* next = firstReadFreeSite(sites());
    ASSERT_NE(next, first);
    EXPECT_NEAR((hint(h)->target() - at(next)).length(), 0.0f, 1e-3f)
        << "the hand points at " << next->name;
    EXPECT_NEAR((at(h.scene().find("BuildSiteHint/Ring")) - at(next)).length(), 0.0f, 1e-3f);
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
