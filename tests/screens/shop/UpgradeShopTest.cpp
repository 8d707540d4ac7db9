// The upgrade shop as the player uses it: the labels of a new save, buying levels in order,
// taps on sold or locked products, an unaffordable product, what a purchase refreshes and
// saves, and a tab number the panel does not have.

#include "shop/ShopFixture.h"
#include "tests/engine/support/TempFolder.h"

#include "engine/ui/Image.h"
#include "screens/I18nKeys.h"
#include "screens/ShopTab.h"

#include <algorithm>
#include <filesystem>

namespace {
using State = CanvasButtonUpgradeClickTower::State;

/// What a card's "Price" label must read in `state`.
std::string expectedLabel(ShopGame& game, const std::string& card, State state) {
    switch (state) {
    case State::Sold:
        return I18n::Get(I18nKeys::UpgradePanelSold);
    case State::Locked:
        return I18n::Get(I18nKeys::UpgradePanelLocked);
    case State::Priced:
        break;
    }
    engine::GameObject* c = game.card(card);
    return c ? std::to_string(c->get<CanvasButtonUpgradeClickTower>()->priceUpdate) : "";
}

int recordLevel(ShopGame& game, int id) {
    int found = -1;
    for (const UpgradePlayerData& r : game.gm()->PlayerData().ListUpgradePlayerData)
        if (r.Id == id) {
            EXPECT_EQ(found, -1) << "two records for line " << id;
            found = r.NumUpgrade;
        }
    return found;
}

/// Opens tab `tab`, taps `card` and then the buy button.
void buyCard(ShopGame& game, int tab, const std::string& card) {
    game.tapObject(game.tab(tab));
    game.tapObject(game.card(card));
    ASSERT_TRUE(game.buyButtonShown()) << card;
    game.tapObject(game.shop()->buyButton.get());
}

struct LabelCase {
    const char* card;
    State state;
};

class NewSaveLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(NewSaveLabels, ShowPriceSoldOrLocked) {
    ShopGame game;
    game.openShopFromLevelList();
    EXPECT_EQ(game.price(GetParam().card), expectedLabel(game, GetParam().card, GetParam().state));
}

INSTANTIATE_TEST_SUITE_P(
    Shop, NewSaveLabels,
    ::testing::Values(
        // Line 0 (the cannon every save owns): level 0 sold, level 1 priced, level 2 locked.
        LabelCase{"cannon_0", State::Sold}, LabelCase{"cannon_1", State::Priced},
        LabelCase{"cannon_2", State::Locked},
        // The heavy cannon needs the cannon line, which every save has.
        LabelCase{"cannon2_0", State::Priced}, LabelCase{"cannon2_1", State::Locked},
        // Lines without a prerequisite: level 0 priced, later levels locked.
        LabelCase{"arrow_0", State::Priced}, LabelCase{"arrow_1", State::Locked},
        LabelCase{"slow_0", State::Priced}, LabelCase{"poison_0", State::Priced},
        LabelCase{"lava_0", State::Priced}, LabelCase{"lava_2", State::Locked},
        // The elite archers need the archer line first.
        LabelCase{"arrow2_0", State::Locked}),
    [](const auto& info) { return std::string(info.param.card); });

TEST(UpgradeShop, BuyingALevelSellsItAndOpensTheNextOneOnly) {
    ShopGame game;
    game.gm()->setTotalPlayerDataMoney(500);
    game.openShopFromLevelList();

    buyCard(game, 1, "arrow_0");
    EXPECT_EQ(recordLevel(game, 3), 0);
    EXPECT_EQ(game.price("arrow_0"), expectedLabel(game, "arrow_0", State::Sold));
    EXPECT_EQ(game.price("arrow_1"), expectedLabel(game, "arrow_1", State::Priced));
    EXPECT_EQ(game.price("arrow_2"), expectedLabel(game, "arrow_2", State::Locked));
    // The prerequisite is owned now.
    EXPECT_EQ(game.price("arrow2_0"), expectedLabel(game, "arrow2_0", State::Priced));

    buyCard(game, 1, "arrow_1");
    EXPECT_EQ(recordLevel(game, 3), 1);
    EXPECT_EQ(game.price("arrow_1"), expectedLabel(game, "arrow_1", State::Sold));
    EXPECT_EQ(game.price("arrow_2"), expectedLabel(game, "arrow_2", State::Priced));
    EXPECT_EQ(game.price("arrow2_1"), expectedLabel(game, "arrow2_1", State::Locked));

    // Level 1 of the cannon line updates the record every save holds.
    buyCard(game, 0, "cannon_1");
    EXPECT_EQ(recordLevel(game, 0), 1);
    EXPECT_EQ(game.price("cannon_1"), expectedLabel(game, "cannon_1", State::Sold));
    EXPECT_EQ(game.price("cannon_2"), expectedLabel(game, "cannon_2", State::Priced));
}

TEST(UpgradeShop, APurchaseTakesThePriceClearsTheSelectionRefreshesTheGoldAndSaves) {
    // A folder of this run's own: the same test of another build may run at the same time.
    const enginetest::TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    {
        ShopGame game(dir);
        game.gm()->setTotalPlayerDataMoney(100);
        game.openShopFromLevelList();
        const int price = game.card("slow_0")->get<CanvasButtonUpgradeClickTower>()->priceUpdate;
        const int clicksBefore = game.clicks();
        buyCard(game, 2, "slow_0");
        EXPECT_GT(game.clicks(), clicksBefore);
        EXPECT_EQ(game.gm()->TotalPlayerDataMoney(), 100 - price);
        EXPECT_FALSE(game.shop()->hasSelection());
        EXPECT_EQ(game.shop()->priceUpdate, 0);
        EXPECT_EQ(game.description(), "");
        EXPECT_FALSE(game.buyButtonShown());
        const std::string gold = std::to_string(100 - price);
        EXPECT_EQ(game.gm()->totalGoldLabelUpgradePanel->text, gold);
        EXPECT_EQ(game.gm()->totalGoldLabelLevelPanel->text, gold);
        EXPECT_EQ(game.gm()->totalGoldLabel->text, gold);
    }
    {
        // The next start of the game reads the saved record.
        ShopGame game(dir);
        EXPECT_EQ(recordLevel(game, 6), 0);
        EXPECT_EQ(game.gm()->TotalPlayerDataMoney(),
                  100 - game.card("slow_0")->get<CanvasButtonUpgradeClickTower>()->priceUpdate);
    }
}

class SoldOrLockedTap : public ::testing::TestWithParam<const char*> {};

TEST_P(SoldOrLockedTap, ChangesNothingAndMakesNoSound) {
    ShopGame game;
    game.gm()->setTotalPlayerDataMoney(500);
    game.openShopFromLevelList();
    const std::string card = GetParam();
    engine::GameObject* c = game.card(card);
    ASSERT_NE(c, nullptr);
    game.showCard(card);
    const int clicksBefore = game.clicks();
    game.tapObject(c);
    EXPECT_EQ(game.clicks(), clicksBefore);
    EXPECT_FALSE(game.shop()->hasSelection());
    EXPECT_EQ(game.description(), "");
    EXPECT_FALSE(game.buyButtonShown());
}

INSTANTIATE_TEST_SUITE_P(Shop, SoldOrLockedTap,
                         ::testing::Values("cannon_0", "cannon_2", "arrow_1", "arrow2_0"));

TEST(UpgradeShop, AnUnaffordableProductShowsItsDescriptionButNoBuyButton) {
    ShopGame game;
    game.gm()->setTotalPlayerDataMoney(10);
    game.openShopFromLevelList();
    game.tapObject(game.tab(3));
    const int clicksBefore = game.clicks();
    game.tapObject(game.card("lava_0"));
    EXPECT_EQ(game.clicks(), clicksBefore + 1);
    EXPECT_EQ(game.description(), I18n::Get("upgradepanel.lava.0"));
    EXPECT_FALSE(game.buyButtonShown());
    // The description box shows the same again.
    game.tapObject(game.panel()->find("Popup/Content/InfoBox"));
    EXPECT_EQ(game.description(), I18n::Get("upgradepanel.lava.0"));
    EXPECT_FALSE(game.buyButtonShown());
    // A buy that slips through anyway takes no gold and records nothing.
    game.shop()->buy();
    EXPECT_EQ(game.gm()->TotalPlayerDataMoney(), 10);
    EXPECT_EQ(recordLevel(game, 8), -1);
}

TEST(UpgradeShop, BuyWithoutASelectionTakesNoGold) {
    ShopGame game;
    game.gm()->setTotalPlayerDataMoney(100);
    game.openShopFromLevelList();
    game.shop()->infoBuy();
    EXPECT_FALSE(game.buyButtonShown());
    game.shop()->buy();
    EXPECT_EQ(game.gm()->TotalPlayerDataMoney(), 100);
    EXPECT_EQ(game.gm()->PlayerData().ListUpgradePlayerData.size(), 1u);
}

TEST(UpgradeShop, ATabShowsItsProductsAndLooksOpen) {
    ShopGame game;
    game.openShopFromLevelList();
    game.tapObject(game.tab(2));
    UpgradeManager& shop = *game.shop();
    for (std::size_t i = 0; i < shop.ShopTabList.size(); ++i) {
        const bool open = i == 2;
        EXPECT_EQ(shop.ItensUpgradeList[i]->activeSelf(), open) << i;
        EXPECT_EQ(shop.ShopTabList[i]->get<engine::Image>()->sprite,
                  open ? UpgradeManager::kSelectedTabSprite : UpgradeManager::kTabSprite);
        const engine::Color c = shop.ShopTabList[i]->get<ShopTab>()->TextTitle->color;
        const engine::Color want =
            open ? UpgradeManager::kSelectedTabTitleColor : UpgradeManager::kTabTitleColor;
        EXPECT_TRUE(c.r == want.r && c.g == want.g && c.b == want.b && c.a == want.a) << i;
    }
    EXPECT_EQ(shop.activeShopTab.get(), shop.ShopTabList[2].get());
    EXPECT_EQ(shop.activeItensUpgrade.get(), shop.ItensUpgradeList[2].get());
}

class MissingTab : public ::testing::TestWithParam<int> {};

TEST_P(MissingTab, IsReportedAndChangesNothing) {
    ShopGame game;
    game.gm()->setTotalPlayerDataMoney(100);
    game.openShopFromLevelList();
    game.tapObject(game.tab(1));
    game.tapObject(game.card("arrow_0"));
    ASSERT_TRUE(game.shop()->hasSelection());
    const int clicksBefore = game.clicks();
    game.shop()->changeUpgradeTab(GetParam());
    EXPECT_EQ(game.clicks(), clicksBefore);
    EXPECT_TRUE(game.shop()->hasSelection());
    EXPECT_TRUE(game.buyButtonShown());
    EXPECT_EQ(game.shop()->activeShopTab.get(), game.tab(1));
    EXPECT_TRUE(game.panel()->find("Popup/Content/Items1")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Shop, MissingTab, ::testing::Values(-1, 4, 99));
} // namespace
