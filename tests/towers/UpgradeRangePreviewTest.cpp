// The upgraded tower's range, drawn faintly beside the range circle while the
// upgrade-and-sell menu is open on a tower the menu offers an upgrade for.

#include "TowerFixture.h"

#include "engine/physics/CircleCollider2D.h"

namespace {
std::vector<UpgradePlayerData> allKinds() {
    return {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}};
}

struct PreviewCase {
    const char* name;
    const char* tower;                    ///< build-menu tower put on site 2
    int upgrades;                         ///< taps on "up" before the menu is opened
    std::vector<UpgradePlayerData> owned; ///< the save's tower kinds
    const char* shown;                    ///< the tower whose range shows faintly, or none
    int gold = 1000;                      ///< level gold when the menu opens
};

void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << c.name;
}
} // namespace

class UpgradeRangePreview : public TowerFixture, public ::testing::WithParamInterface<PreviewCase> {
protected:
    engine::GameObject* preview() { return towers->listUpShellMenu->find("upgradeRange"); }
    engine::Vec2 towerBody() { return at(site(2)) + engine::Vec2{0, 0.6f}; }
    void openMenu() {
        h.tapWorld(towerBody());
        ASSERT_TRUE(towers->listUpShellMenu->activeInHierarchy());
    }
};

TEST_P(UpgradeRangePreview, TheFaintUpgradedRangeShowsOnlyWhenTheMenuOffersAnUpgrade) {
    const PreviewCase& c = GetParam();
    own(allKinds());
    ASSERT_NE(build(2, c.tower), nullptr);
    for (int i = 0; i < c.upgrades; ++i) {
        openMenu();
        h.tapWorld(at(upButton()));
    }
    own(c.owned);
    gm->setTotalLevelDataMoney(c.gold);
    openMenu();
    h.step();
    Tower* tower = towers->selectedTower();
    ASSERT_NE(tower, nullptr);
    engine::GameObject* range = tower->gameObject().find("circleCollider");
    ASSERT_TRUE(range->activeInHierarchy()) << "the current range circle shows";
    ASSERT_NE(preview(), nullptr);
    if (!c.shown) {
        EXPECT_FALSE(preview()->activeInHierarchy());
        return;
    }
    const float shownRadius = towerTemplate(c.shown).get<engine::CircleCollider2D>()->radius;
    ASSERT_TRUE(preview()->activeInHierarchy());
    // Same centre as the range circle; 0.2 x radius shows the radius (10 units at scale 1).
    EXPECT_NEAR(preview()->transform.position().x, range->transform.position().x, 1e-4f);
    EXPECT_NEAR(preview()->transform.position().y, range->transform.position().y, 1e-4f);
    EXPECT_NEAR(preview()->transform.localScale.x, 0.2f * shownRadius, 1e-5f);
    EXPECT_NEAR(preview()->transform.localScale.y, 0.2f * shownRadius, 1e-5f);
    EXPECT_GT(preview()->transform.localScale.x, range->transform.localScale.x)
        << "every upgrade reaches farther";
    auto* sprite = preview()->get<engine::SpriteRenderer>();
    EXPECT_LT(sprite->color.a, 255) << "drawn faintly";
    EXPECT_EQ(sprite->sortingLayer, range->get<engine::SpriteRenderer>()->sortingLayer);
}

INSTANTIATE_TEST_SUITE_P(
    Towers, UpgradeRangePreview,
    ::testing::Values(
        PreviewCase{"CannonOneShowsCannonTwosRange", "cannon_1", 0, allKinds(), "cannon_2"},
        PreviewCase{"CannonTwoShowsCannonThreesRange", "cannon_1", 1, allKinds(), "cannon_3"},
        PreviewCase{"ArrowOneShowsArrowTwosRange", "arrow_1", 0, allKinds(), "arrow_2"},
        PreviewCase{"ShownWhenTheGoldIsShortToo", "arrow_1", 0, allKinds(), "arrow_2", 10},
        PreviewCase{"TheLastCannonHasNone", "cannon_1", 2, allKinds(), nullptr},
        PreviewCase{"TheSlowTowerHasNone", "slow", 0, allKinds(), nullptr},
        PreviewCase{"NoneWhileTheNextKindIsLocked", "cannon_1", 0, {{0, 0}}, nullptr}),
    [](const ::testing::TestParamInfo<PreviewCase>& info) { return info.param.name; });

TEST_F(UpgradeRangePreview, TheUpgradedRangeGoesWithTheMenuAndMovesToTheNextTower) {
    own(allKinds());
    ASSERT_NE(build(2, "cannon_1"), nullptr);
    ASSERT_NE(build(4, "slow"), nullptr);
    openMenu();
    ASSERT_TRUE(preview()->activeInHierarchy());
    h.tapWorld(at(site(7))); // a free site: the build menu replaces the upgrade menu
    EXPECT_FALSE(towers->listUpShellMenu->activeInHierarchy());
    EXPECT_FALSE(preview()->activeInHierarchy());

    openMenu();
    ASSERT_TRUE(preview()->activeInHierarchy());
    h.tapWorld(at(site(4)) + engine::Vec2{0, 0.6f}); // the slow tower: nothing to upgrade
    ASSERT_TRUE(towers->listUpShellMenu->activeInHierarchy());
    EXPECT_FALSE(preview()->activeInHierarchy())
        << "hidden once the menu moves to a tower without an upgrade";

    openMenu();
    ASSERT_TRUE(preview()->activeInHierarchy());
    h.tapWorld(at(sellButton()));
    EXPECT_FALSE(preview()->activeInHierarchy()) << "selling closes the menu";
}

TEST_F(UpgradeRangePreview, PictureOfTheUpgradedRangeBesideTheRange) {
    own(allKinds());
    build(2, "cannon_1");
    build(4, "arrow_1");
    openMenu();
    h.step(2);
    shot("upgrade_range_preview");
}
