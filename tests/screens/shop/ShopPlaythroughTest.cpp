// The shop in the game's loop, played as a new player would: win the first level without an
// escape (three stars, 60 gold), open the shop from the level list, buy the archer tower,
// start the second level and build an archer tower there from the build menu. The next
// start of the game (a new engine on the same data folder) still owns it.

#include "shop/ShopFixture.h"
#include "tests/engine/support/TempFolder.h"

#include "actors/Enemy.h"
#include "screens/I18nKeys.h"
#include "screens/LevelScript.h"
#include "towers/Tower.h"

#include <filesystem>

namespace {
constexpr int kArcherLine = 3; ///< internalId of the archer tower

void tapMarker(ShopGame& game, int level) {
    engine::GameObject* stage = game.gm()->LeveListPage->find("Stage");
    ASSERT_NE(stage, nullptr);
    auto* map = stage->get<LevelScript>();
    ASSERT_NE(map, nullptr);
    game.h.tapScreen(map->markerSpots.at(std::size_t(level)));
    game.h.step(3);
}

/// Kills every enemy as it comes until the level is won (or a safety limit is reached).
void winWithoutEscapes(ShopGame& game) {
    for (int frame = 0; frame < 20000; ++frame) {
        for (auto& e : game.gm()->EnemyList)
            if (Enemy* enemy = e.get())
                enemy->TakeDamage(1e6f);
        game.h.step();
        if (game.gm()->CurrentState() == GameStatus::win)
            return;
    }
    FAIL() << "the level was not won";
}

bool ownsArcher(ShopGame& game) {
    for (const UpgradePlayerData& r : game.gm()->PlayerData().ListUpgradePlayerData)
        if (r.Id == kArcherLine)
            return true;
    return false;
}
} // namespace

TEST(ShopPlaythrough, GoldOfTheFirstLevelBuysTheArcherTowerWhichIsBuiltInTheSecond) {
    // A folder of this run's own: the same test of another build may run at the same time.
    const enginetest::TempFolder folder;
    const std::filesystem::path& dir = folder.path();
    {
        ShopGame game(dir);
        ASSERT_NE(game.gm(), nullptr);
        ASSERT_FALSE(ownsArcher(game));
        game.gm()->ChangePanel(1);
        game.h.step();
        tapMarker(game, 0);
        ASSERT_EQ(game.gm()->LevelSelected->name, "World0Level0");
        winWithoutEscapes(game);
        EXPECT_EQ(game.gm()->PlayerData().GameWorlds.ListWorlds[0].ListLevels[0].maxStars, 3);
        EXPECT_EQ(game.gm()->TotalPlayerDataMoney(), 60);

        game.tapObject(
            game.h.scene().find("Canvas/LevelCompletedPopup/Popup/Buttons/ButtonLevels/Button"));
        ASSERT_TRUE(game.gm()->LeveListPage->activeInHierarchy());
        game.tapObject(game.h.scene().find("Canvas/LevelListPage/MenuUpgrades/Button"));
        game.h.step();
        ASSERT_TRUE(game.panel()->activeInHierarchy());
        EXPECT_EQ(game.gm()->totalGoldLabelUpgradePanel->text, "60");
        game.tapObject(game.tab(1));
        game.tapObject(game.card("arrow_0"));
        const int price = game.card("arrow_0")->get<CanvasButtonUpgradeClickTower>()->priceUpdate;
        ASSERT_LE(price, 60);
        ASSERT_TRUE(game.buyButtonShown());
        game.tapObject(game.shop()->buyButton.get());
        EXPECT_TRUE(ownsArcher(game));
        EXPECT_EQ(game.gm()->TotalPlayerDataMoney(), 60 - price);

        game.tapObject(game.panel()->find("ButtonBack"));
        ASSERT_TRUE(game.gm()->LeveListPage->activeInHierarchy());
        tapMarker(game, 1);
        ASSERT_TRUE(game.gm()->LevelSelected.exists());
        ASSERT_EQ(game.gm()->LevelSelected->name, "World0Level1");

        engine::GameObject* site = game.gm()->LevelSelected->find("BuildSites/BuildSite0");
        ASSERT_NE(site, nullptr);
        game.h.tapWorld(site->transform.position().xy());
        game.h.step();
        TowerManager* towers = TowerManager::Instance();
        ASSERT_NE(towers, nullptr);
        engine::GameObject* archerButton = towers->listTowersOptions->find("Button_arrow_1");
        ASSERT_NE(archerButton, nullptr);
        ASSERT_TRUE(archerButton->activeInHierarchy());
        game.h.tapWorld(archerButton->transform.position().xy());
        game.h.step();
        EXPECT_EQ(site->tag, "BuildSiteFull");
        bool archerBuilt = false;
        for (const auto& t : towers->BuyTowerList)
            if (t.exists())
                if (const Tower* tower = t->get<Tower>())
                    archerBuilt = archerBuilt || tower->internalId == kArcherLine;
        EXPECT_TRUE(archerBuilt);
    }
    {
        ShopGame again(dir);
        EXPECT_TRUE(ownsArcher(again));
        again.openShopFromLevelList();
        EXPECT_EQ(again.price("arrow_0"), I18n::Get(I18nKeys::UpgradePanelSold));
    }
}
