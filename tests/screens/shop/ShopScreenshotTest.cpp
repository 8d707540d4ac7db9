// Pictures of the upgrade shop as a player sees it, in each shipped language: a new save
// with a little gold, the open tab's cards with prices, "Sold" and "Locked", and a
// selected product's description with the buy button. Written to the build's screenshots
// folder (shop_<language>_<tab>.png) for a look.

#include "shop/ShopFixture.h"

#include <filesystem>

namespace {
struct ShotCase {
    const char* language;
    int tab;
    const char* select; ///< the card tapped before the picture; "" taps none
};

class ShopScreenshot : public ::testing::TestWithParam<ShotCase> {
protected:
    void TearDown() override {
        I18n::SetSystemLocale(std::nullopt);
        I18n::Reset();
    }
};

TEST_P(ShopScreenshot, ShowsTheTabAndTheSelectedProduct) {
    const ShotCase& c = GetParam();
    I18n::SetSystemLocale(std::string(c.language));
    I18n::Reset();
    ShopGame game;
    game.gm()->setTotalPlayerDataMoney(70);
    game.gm()->ReloadGoldValues();
    game.openShopFromLevelList();
    game.tapObject(game.tab(c.tab));
    game.h.step();
    if (*c.select) {
        game.tapObject(game.card(c.select));
        game.h.step();
        EXPECT_FALSE(game.description().empty());
    }
    const std::filesystem::path dir = GATEHOLD_SCREENS_SHOTS_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(
        game.h.screenshot(dir / (std::string("shop_") + c.language + "_" + std::to_string(c.tab) +
                                 (*c.select ? "" : "_unselected") + ".png")));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, ShopScreenshot,
    ::testing::Values(ShotCase{"en", 0, "cannon_1"}, ShotCase{"en", 1, "arrow_0"},
                      ShotCase{"en", 2, "poison_0"}, ShotCase{"en", 3, "lava_0"},
                      ShotCase{"pt", 0, "cannon2_0"}, ShotCase{"pt", 2, "slow_0"},
                      ShotCase{"es", 1, "arrow_0"}, ShotCase{"es", 2, "poison_0"},
                      ShotCase{"pt", 1, ""}),
    [](const auto& info) {
        return std::string(info.param.language) + "_tab" + std::to_string(info.param.tab) +
               (*info.param.select ? "" : "_unselected");
    });
} // namespace
