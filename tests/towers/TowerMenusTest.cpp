// Building, upgrading and selling towers through the two tower menus, tapped as a player
// taps them on the level field of level 1.

#include "TowerFixture.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"

namespace {
// All kinds owned at upgrade level 0. They match the kinds the fixture's level allows, so with
// this list only gold can stand in the way of a purchase.
std::vector<UpgradePlayerData> allKinds() {
    return {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}};
}

// The enabled flag of this collider is how the tests tell whether a button can be tapped.
engine::Collider2D* colliderOf(engine::GameObject* o) {
    return o->get<engine::Collider2D>();
}

// The buttons show their state by swapping the sprite, so its path is what the tests compare. The
// object must have a SpriteRenderer, as the result is used unchecked.
std::string spriteOf(engine::GameObject* o) {
    return o->get<engine::SpriteRenderer>()->sprite;
}
} // namespace

using TowerMenus = TowerFixture;

TEST_F(TowerMenus, TappingAFreeSiteOpensTheBuildMenuThere) {
    own(allKinds());
    h.tapWorld(at(site(2)));
    ASSERT_TRUE(towers->listTowersOptions->activeInHierarchy());
    EXPECT_EQ(towers->listTowersOptions->transform.position().xy(), at(site(2)));
    EXPECT_EQ(towers->_TileSelected.get(), site(2));
    // Compared with the template's price and not with a fixed number, so a change of price does
    // not break the test.
    EXPECT_EQ(text(button("cannon_1")->find("price")), std::to_string(price("cannon_1")));
}

TEST_F(TowerMenus, BuyingATowerSpendsItsPriceAndFillsTheSite) {
    own(allKinds());
    // The price plus 70 leaves 70 whatever the tower costs.
    gm->setTotalLevelDataMoney(price("cannon_1") + 70);
    Tower* tower = build(2, "cannon_1");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(gm->TotalLevelDataMoney(), 70);
    EXPECT_EQ(site(2)->tag, "BuildSiteFull");
    // Site and tower must agree after the purchase: the site is tagged as full, the tower points
    // back to it, and the list of bought towers holds just this one.
    EXPECT_EQ(tower->_TileBuilded.get(), site(2));
    EXPECT_EQ(at(&tower->gameObject()), at(site(2)));
    EXPECT_FALSE(towers->listTowersOptions->activeSelf());
    ASSERT_EQ(towers->BuyTowerList.size(), 1u);
    EXPECT_EQ(towers->BuyTowerList.front().get(), &tower->gameObject());
}

// The limit itself: gold equal to the price is enough. The next test covers one coin less.
TEST_F(TowerMenus, ExactlyThePriceInGoldBuysAndLeavesNothing) {
    own(allKinds());
    gm->setTotalLevelDataMoney(price("arrow_1"));
    ASSERT_NE(build(2, "arrow_1"), nullptr);
    EXPECT_EQ(gm->TotalLevelDataMoney(), 0);
}

TEST_F(TowerMenus, AnUnaffordableButtonShowsDisableBuyAndATapDoesNothing) {
    own(allKinds());
    const int gold = price("lava") - 1;
    gm->setTotalLevelDataMoney(gold);
    h.tapWorld(at(site(2)));
    h.step();
    engine::GameObject* lava = button("lava");
    EXPECT_EQ(spriteOf(lava), "art/ui/towerbtn_lava_disableBuy.svg");
    // The collider stays on although the sprite says otherwise, so the tap does reach the button
    // and the purchase itself has to refuse it.
    EXPECT_TRUE(colliderOf(lava)->enabled()) << "an allowed, owned tower stays tappable";
    h.tapWorld(at(lava));
    EXPECT_EQ(gm->TotalLevelDataMoney(), gold);
    EXPECT_EQ(site(2)->tag, "BuildSite");
    EXPECT_TRUE(towers->BuyTowerList.empty());
    EXPECT_TRUE(towers->listTowersOptions->activeSelf()) << "the menu stays open";
}

TEST_F(TowerMenus, ButtonsShowWhetherTheKindIsUnlockedAndAllowed) {
    // Owned are kinds 0 and 3, allowed are 0 and 6. That gives each combination once: the cannon
    // has both, the arrow is only owned, the slow tower is only allowed, and the poison tower has
    // neither.
    own({{0, 0}, {3, 0}});
    gm->LevelNow().ListIdTowers = {0, 6};
    h.tapWorld(at(site(2)));
    h.step();
    struct Row {
        const char* button;
        const char* sprite;
        bool tappable;
    };
    // A missing record outweighs the level's list: poison is neither owned nor allowed and shows
    // notBuyed, while disableBuy without a tappable collider means owned but not allowed.
    const Row rows[] = {
        {"cannon_1", "art/ui/towerbtn_cannon_1_enableBuy.svg", true}, // owned, allowed
        {"arrow_1", "art/ui/towerbtn_arrow_1_disableBuy.svg", false}, // owned, not allowed
        {"slow", "art/ui/towerbtn_slow_notBuyed.svg", false},         // allowed, not owned
        {"poison", "art/ui/towerbtn_poison_notBuyed.svg", false},     // neither
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button);
        EXPECT_EQ(spriteOf(button(r.button)), r.sprite);
        EXPECT_EQ(colliderOf(button(r.button))->enabled(), r.tappable);
    }
    h.tapWorld(at(button("arrow_1")));
    EXPECT_TRUE(towers->BuyTowerList.empty()) << "a switched-off button buys nothing";
}

TEST_F(TowerMenus, AnOccupiedSiteOpensNoBuildMenu) {
    own(allKinds());
    ASSERT_NE(build(2, "cannon_1"), nullptr);
    h.tapWorld(at(site(2)) + engine::Vec2{0.4f, -0.15f}); // the site, beside the tower's body
    EXPECT_FALSE(towers->listTowersOptions->activeSelf());
}

TEST_F(TowerMenus, TheUpgradeChainReplacesTheTowerOnItsSite) {
    own(allKinds());
    const char* chain[] = {"CannonTower2", "CannonTower3"};
    const int prices[] = {price("cannon_2"), price("cannon_3")};
    // Pays for both upgrades and leaves 50. The first tower's price is added on top in the next
    // line, so after the purchase the level's gold equals this variable, which the loop then
    // lowers in step.
    int gold = prices[0] + prices[1] + 50;
    gm->setTotalLevelDataMoney(gold + price("cannon_1"));
    Tower* first = build(2, "cannon_1");
    ASSERT_NE(first, nullptr);
    // Copied now, because the upgrade replaces this tower and the pointer must not be read
    // afterwards.
    const int firstId = first->Id;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(chain[i]);
        h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f}); // the tower's body
        ASSERT_TRUE(towers->listUpShellMenu->activeSelf()) << "the upgrade-and-sell menu opens";
        h.step();
        EXPECT_EQ(text(upButton()->find("price")), std::to_string(prices[i]));
        ASSERT_TRUE(colliderOf(upButton())->enabled());
        h.tapWorld(at(upButton()));
        // After the upgrade the selection is already the new tower, so the menu can close without
        // the caller losing track of it.
        Tower* next = towers->selectedTower();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->gameObject().name, chain[i]);
        EXPECT_NE(next->Id, firstId);
        EXPECT_EQ(next->_TileBuilded.get(), site(2));
        EXPECT_EQ(at(&next->gameObject()), at(site(2)));
        gold -= prices[i];
        EXPECT_EQ(gm->TotalLevelDataMoney(), gold);
        // Still one entry: the new tower takes the old one's place in the list and is not added
        // beside it.
        EXPECT_EQ(towers->BuyTowerList.size(), 1u);
        EXPECT_FALSE(towers->listUpShellMenu->activeSelf());
    }
    // The last level has no "up".
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    h.step();
    // Alpha 0 hides the button altogether, unlike the 128 used when only the gold is short.
    EXPECT_EQ(upButton()->get<engine::SpriteRenderer>()->color.a, 0);
    EXPECT_FALSE(colliderOf(upButton())->enabled());
}

TEST_F(TowerMenus, UpIsFadedAndUntappableWhileTheGoldIsShort) {
    own(allKinds());
    // After the first purchase exactly this much is left, so the upgrade fails by a single coin.
    const int left = price("cannon_2") - 1; // one short of the next level
    gm->setTotalLevelDataMoney(price("cannon_1") + left);
    ASSERT_NE(build(2, "cannon_1"), nullptr);
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    h.step();
    EXPECT_EQ(upButton()->get<engine::SpriteRenderer>()->color.a, 128);
    EXPECT_FALSE(colliderOf(upButton())->enabled());
    // With its collider off the button must ignore the tap: the same tower stays selected and no
    // gold is spent.
    h.tapWorld(at(upButton()));
    EXPECT_EQ(towers->selectedTower()->gameObject().name, "CannonTower1");
    EXPECT_EQ(gm->TotalLevelDataMoney(), left);
}

TEST_F(TowerMenus, SellingRefundsTheSellPriceAndFreesTheSite) {
    own(allKinds());
    gm->setTotalLevelDataMoney(400);
    ASSERT_NE(build(2, "cannon_1"), nullptr);
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    h.step();
    h.tapWorld(at(upButton()));
    // The 400 has to cover both prices, or the upgrade would not go through.
    const int afterUpgrade = 400 - price("cannon_1") - price("cannon_2");
    EXPECT_EQ(gm->TotalLevelDataMoney(), afterUpgrade);
    // The upgrade closed the menu, so the new tower has to be tapped again before it can be sold.
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    ASSERT_TRUE(towers->listUpShellMenu->activeSelf());
    h.tapWorld(at(sellButton()));
    // The refund is the sell price of the level that stands there now; nothing is added for the
    // first cannon.
    EXPECT_EQ(gm->TotalLevelDataMoney(), afterUpgrade + sellPrice("cannon_2"))
        << "cannon 2's sell price";
    EXPECT_EQ(site(2)->tag, "BuildSite");
    EXPECT_TRUE(towers->BuyTowerList.empty());
    EXPECT_EQ(towers->selectedTower(), nullptr);
    EXPECT_FALSE(towers->listUpShellMenu->activeSelf());
    // The tagged towers are counted only after another frame, when the sold object has left the
    // scene.
    h.step();
    EXPECT_TRUE(tagged("Tower").empty());
    h.tapWorld(at(site(2)));
    EXPECT_TRUE(towers->listTowersOptions->activeSelf()) << "the site is free again";
}

// There is one upgrade menu for all towers, so the second tap has to move it and also switch off
// the first tower's range circle.
TEST_F(TowerMenus, TappingASecondTowerMovesTheMenuAndTheRangeCircle) {
    own(allKinds());
    Tower* a = build(2, "cannon_1");
    Tower* b = build(4, "arrow_1");
    ASSERT_TRUE(a && b);
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    EXPECT_TRUE(a->gameObject().find("circleCollider")->activeSelf());
    h.tapWorld(at(site(4)) + engine::Vec2{0, 0.6f});
    EXPECT_EQ(towers->_TowerSelected.get(), &b->gameObject());
    EXPECT_EQ(towers->listUpShellMenu->transform.position().xy(), at(site(4)));
    EXPECT_FALSE(a->gameObject().find("circleCollider")->activeSelf());
    EXPECT_TRUE(b->gameObject().find("circleCollider")->activeSelf());
}

// Site 7 is free, so this tap changes from one menu to the other: the upgrade menu and the circle
// go, and the build menu opens.
TEST_F(TowerMenus, AFreeSiteTapClosesTheUpgradeMenuAndItsCircle) {
    own(allKinds());
    Tower* a = build(2, "cannon_1");
    ASSERT_NE(a, nullptr);
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    ASSERT_TRUE(towers->listUpShellMenu->activeSelf());
    h.tapWorld(at(site(7)));
    EXPECT_FALSE(towers->listUpShellMenu->activeSelf());
    EXPECT_FALSE(a->gameObject().find("circleCollider")->activeSelf());
    EXPECT_TRUE(towers->listTowersOptions->activeSelf());
}

// Unlike a tap on a free site, a tap that hits neither a site nor a tower closes nothing and keeps
// the selection.
TEST_F(TowerMenus, ATapOnEmptyGroundLeavesMenusAndSelectionAlone) {
    own(allKinds());
    Tower* a = build(2, "cannon_1");
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    ASSERT_TRUE(towers->listUpShellMenu->activeSelf());
    h.tapWorld(engine::Vec2{5.8f, 3.0f});
    EXPECT_TRUE(towers->listUpShellMenu->activeSelf());
    EXPECT_EQ(towers->_TowerSelected.get(), &a->gameObject());
}

TEST_F(TowerMenus, InstanceNumbersNeverRepeat) {
    own(allKinds());
    std::vector<int> ids;
    ids.push_back(build(2, "cannon_1")->Id);
    // The first tower is sold before the next is bought on the same site, where a number taken
    // from the count of standing towers would repeat.
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f});
    h.tapWorld(at(sellButton()));
    ids.push_back(build(2, "cannon_1")->Id);
    ids.push_back(build(4, "slow")->Id);
    // Sorting puts equal numbers side by side, so adjacent_find returning the end means that there
    // are no duplicates.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    // Three purchases make 3; the sale in between does not lower the counter.
    EXPECT_EQ(towers->seqIdInternalTower, 3);
}

TEST_F(TowerMenus, TheRangeCircleCoversTheRange) {
    own(allKinds());
    Tower* a = build(2, "lava");
    h.step();
    engine::GameObject* circle = a->gameObject().find("circleCollider");
    circle->setActive(true);
    h.step();
    // 1000 px = 10 units at scale 1, so scale 0.2 x radius shows the range's diameter.
    const float radius = a->get<engine::CircleCollider2D>()->radius;
    // For example, a radius of 1.5 has a diameter of 3 units. On a picture 10 units wide that is
    // scale 0.3, which is 0.2 x 1.5.
    EXPECT_NEAR(circle->transform.localScale.x, 0.2f * radius, 1e-5f);
}
