// The shop as a player meets it: a card that cannot be paid for says how much gold is
// missing where the buy button would stand, the selected card's numbers show in player
// words, and a purchase is celebrated over the card, then the celebration leaves.

#include "shop/ShopFixture.h"

#include <filesystem>

namespace {
const std::filesystem::path kShots = GATEHOLD_SCREENS_SHOTS_DIR;

engine::GameObject* infoChild(ShopGame& game, const char* name) {
    return game.panel()->find(std::string("Popup/Content/InfoBox/") + name);
}

struct NeedCase {
    int gold; ///< player gold before the tap
    const char* card;
    bool buyShown;
    const char* need; ///< the "Need" line, empty: hidden
};

class ShopNeed : public ::testing::TestWithParam<NeedCase> {};

TEST_P(ShopNeed, AnUnaffordableSelectionSaysWhatGoldIsMissing) {
    const NeedCase c = GetParam();
    ShopGame game;
    game.gm()->PlayerData().TotalMoney = c.gold;
    game.openShopFromLevelList();
    game.showCard(c.card);
    game.tapObject(game.card(c.card));
    EXPECT_EQ(game.buyButtonShown(), c.buyShown);
    engine::GameObject* need = infoChild(game, "Need");
    ASSERT_NE(need, nullptr);
    EXPECT_EQ(need->activeInHierarchy(), *c.need != '\0');
    if (*c.need) {
        EXPECT_EQ(need->get<engine::Text>()->text, c.need);
    }
    // The numbers of the selection, in player words.
    EXPECT_FALSE(infoChild(game, "Numbers")->get<engine::Text>()->text.empty());
    std::filesystem::create_directories(kShots);
    EXPECT_TRUE(game.h.screenshot(
        kShots / (std::string("shop_select_") + c.card + "_" + std::to_string(c.gold) + ".png")));
    // A tab change clears the selection, and the line with it.
    game.tapObject(game.tab(1));
    EXPECT_FALSE(need->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Gold, ShopNeed,
                         ::testing::Values(NeedCase{70, "cannon_1", true, ""},
                                           NeedCase{40, "cannon_1", true, ""},
                                           NeedCase{39, "cannon_1", false, "Need 1 more gold"},
                                           NeedCase{0, "cannon2_0", false, "Need 60 more gold"}));

TEST(ShopFeel, NumbersSpeakThePlayersWords) {
    ShopGame game;
    game.openShopFromLevelList();
    auto* cannon1 = game.card("cannon_1")->get<CanvasButtonUpgradeClickTower>();
    EXPECT_NE(cannon1->statsText().find("Bomb blast area +10 %"), std::string::npos)
        << cannon1->statsText();
    auto* heavy = game.card("cannon2_0")->get<CanvasButtonUpgradeClickTower>();
    EXPECT_EQ(heavy->cardTitle(), "Heavy cannon\nCannon upgrade");
    for (CanvasButtonUpgradeClickTower* p : game.shop()->products()) {
        EXPECT_EQ(p->statsText().find("Same numbers"), std::string::npos);
        EXPECT_EQ(p->statsText().find("Bomb circle"), std::string::npos);
    }
}

TEST(ShopFeel, APurchaseIsCelebratedOverTheCardAndTheCelebrationLeaves) {
    ShopGame game;
    game.gm()->PlayerData().TotalMoney = 100;
    game.openShopFromLevelList();
    engine::GameObject* card = game.card("cannon_1");
    game.tapObject(card);
    const int chimes = game.h.engine().audio().playCount(UpgradeManager::kPurchaseSound);
    EXPECT_FALSE(game.shop()->celebrating());
    game.tapObject(game.shop()->buyButton.get());
    ASSERT_TRUE(game.shop()->celebrating());
    EXPECT_EQ(game.h.engine().audio().playCount(UpgradeManager::kPurchaseSound), chimes + 1);
    // Over the bought card.
    const engine::ScreenRect c = card->get<engine::UiRect>()->screenRect();
    game.h.step(10);
    const engine::ScreenRect s = game.shop()->celebration()->get<engine::UiRect>()->screenRect();
    EXPECT_NEAR(s.center().x, c.center().x, 2.0f);
    EXPECT_NEAR(s.center().y, c.center().y, 2.0f);
    std::filesystem::create_directories(kShots);
    EXPECT_TRUE(game.h.screenshot(kShots / "shop_purchase.png"));
    game.h.run(UpgradeManager::kCelebrationGrowSeconds + UpgradeManager::kCelebrationHoldSeconds +
               UpgradeManager::kCelebrationShrinkSeconds + 0.2f);
    EXPECT_FALSE(game.shop()->celebrating());
    EXPECT_EQ(game.price("cannon_1"), I18n::Get("upgradepanel.sold"));
}
} // namespace
