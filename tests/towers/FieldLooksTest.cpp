// How the play field shows tower state, played by taps: the build ring's buttons of tower
// kinds not yet bought show "Shop" on a slate plate instead of a price, and switch back to
// their price once the kind is bought; the slow and poison towers' auras stay a faint ring on
// the field and fill their range only while their tower's menu is open.

#include "MainSceneRun.h"

#include "engine/render/SpriteRenderer.h"
#include "towers/TowerButton.h"

#include <algorithm>

namespace {
constexpr const char* kPricePlate = "art/ui/price_tag.svg";
constexpr const char* kShopPlate = "art/ui/price_tag_shop.svg";

/// What a build ring button shows on its plate.
struct PlateFace {
    bool priceShown = false; ///< the "price" label is shown
    bool shopShown = false;  ///< the "shop" label is shown
    std::string plate;       ///< the plate's picture
    std::string shopText;    ///< the "shop" label's text
};
} // namespace

class FieldLooks : public MainSceneRun {
protected:
    PlateFace faceOf(engine::GameObject* button) {
        PlateFace face;
        engine::GameObject* price = button->find(TowerButton::kPriceName);
        engine::GameObject* plate = button->find(TowerButton::kPlateName);
        engine::GameObject* shop = plate ? plate->find(TowerButton::kShopLabelName) : nullptr;
        face.priceShown = price && price->activeInHierarchy();
        face.shopShown = shop && shop->activeInHierarchy();
        if (auto* s = plate ? plate->get<engine::SpriteRenderer>() : nullptr)
            face.plate = s->sprite;
        face.shopText = text(shop);
        return face;
    }

    bool owned(int internalId) {
        const auto& list = gm()->PlayerData().ListUpgradePlayerData;
        return std::any_of(list.begin(), list.end(),
                           [&](const UpgradePlayerData& u) { return u.Id == internalId; });
    }

    /// Opens the build ring on a free site a tap reaches; returns the ring.
    engine::GameObject* openBuildRing() {
        engine::GameObject* site = reachableFreeSite();
        EXPECT_NE(site, nullptr);
        if (!site)
            return nullptr;
        h.tapWorld(at(site));
        h.step();
        engine::GameObject* menu = towers()->listTowersOptions.get();
        EXPECT_TRUE(menu->activeInHierarchy());
        return menu;
    }

    /// The strong aura under the tower's range circle, and the faint one on the field.
    static engine::GameObject* strongAura(Tower* t) {
        return t->gameObject().find("circleCollider/AuraStrong");
    }
    static engine::GameObject* faintAura(Tower* t) { return t->gameObject().find("Aura"); }
};

TEST_F(FieldLooks, ANewPlayersRingShowsShopOnKindsNotBoughtAndPricesOnTheRest) {
    openLevelFromTheMap(0);
    engine::GameObject* menu = openBuildRing();
    ASSERT_NE(menu, nullptr);
    int locked = 0, open = 0;
    for (engine::GameObject* button : gm()->FindObjectsInChilds("TowerType", menu)) {
        SCOPED_TRACE(button->name);
        const Tower* t = button->get<TowerButton>()->towerTemplate();
        ASSERT_NE(t, nullptr);
        const PlateFace face = faceOf(button);
        if (owned(t->internalId)) {
            ++open;
            EXPECT_TRUE(face.priceShown);
            EXPECT_FALSE(face.shopShown);
            EXPECT_EQ(face.plate, kPricePlate);
            EXPECT_EQ(text(button->find("price")), std::to_string(t->towerPrice));
        } else {
            ++locked;
            EXPECT_FALSE(face.priceShown) << "no price beside a kind still to be bought";
            EXPECT_TRUE(face.shopShown);
            EXPECT_EQ(face.plate, kShopPlate);
            EXPECT_EQ(face.shopText, "Shop");
        }
    }
    EXPECT_GT(open, 0) << "a new player owns the first towers";
    EXPECT_GT(locked, 0) << "and has kinds still to buy";
    shot("build_ring_new_player");
}

TEST_F(FieldLooks, AKindBoughtWhileTheRingIsOpenShowsItsPriceAgain) {
    openLevelFromTheMap(0);
    engine::GameObject* menu = openBuildRing();
    ASSERT_NE(menu, nullptr);
    engine::GameObject* lockedButton = nullptr;
    const Tower* t = nullptr;
    for (engine::GameObject* button : gm()->FindObjectsInChilds("TowerType", menu)) {
        t = button->get<TowerButton>()->towerTemplate();
        if (t && !owned(t->internalId)) {
            lockedButton = button;
            break;
        }
    }
    ASSERT_NE(lockedButton, nullptr) << "a new player has a kind to buy";
    ASSERT_TRUE(faceOf(lockedButton).shopShown);

    UpgradePlayerData bought;
    bought.Id = t->internalId;
    gm()->PlayerData().ListUpgradePlayerData.push_back(bought);
    h.step();
    const PlateFace face = faceOf(lockedButton);
    EXPECT_TRUE(face.priceShown);
    EXPECT_FALSE(face.shopShown);
    EXPECT_EQ(face.plate, kPricePlate);
    EXPECT_EQ(text(lockedButton->find("price")), std::to_string(t->towerPrice));
}

struct AuraCase {
    const char* towerFile; ///< build ring button "Button_<towerFile>"
};

class AuraLooks : public FieldLooks, public ::testing::WithParamInterface<AuraCase> {};

TEST_P(AuraLooks, TheAuraFillsItsRangeOnlyWhileItsTowerIsSelected) {
    const AuraCase& c = GetParam();
    SCOPED_TRACE(c.towerFile);
    gm()->store().testMode = true; // every tower kind owned, plenty of gold
    ASSERT_TRUE(gm()->store().CreateJsonPlayerData());
    gm()->LeveListPage->find("Stage")->sendMessage("ReloadLevels");
    openLevelFromTheMap(13); // level 14, where an aura used to wash over the field's edge
    gm()->setTotalLevelDataMoney(10000);

    Tower* tower = buildOn(reachableFreeSite(), c.towerFile);
    ASSERT_NE(tower, nullptr);
    h.step();
    ASSERT_NE(strongAura(tower), nullptr);
    ASSERT_NE(faintAura(tower), nullptr);
    EXPECT_TRUE(faintAura(tower)->activeInHierarchy()) << "the faint ring shows on the field";
    EXPECT_FALSE(strongAura(tower)->activeInHierarchy()) << "no fill while not selected";
    shot(std::string("aura_quiet_") + c.towerFile);

    ASSERT_TRUE(openTowerMenu(tower));
    EXPECT_TRUE(strongAura(tower)->activeInHierarchy()) << "the range fills while selected";
    shot(std::string("aura_selected_") + c.towerFile);

    // A tap on a free site opens the build ring and puts the aura back to its quiet ring.
    engine::GameObject* other = reachableFreeSite();
    ASSERT_NE(other, nullptr);
    h.tapWorld(at(other));
    h.step();
    EXPECT_FALSE(strongAura(tower)->activeInHierarchy());
    EXPECT_TRUE(faintAura(tower)->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Towers, AuraLooks, ::testing::Values(AuraCase{"slow"}, AuraCase{"poison"}),
                         [](const auto& info) { return std::string(info.param.towerFile); });
