#pragma once
// A headless run of the main scene for the upgrade-shop tests: the game's types registered,
// the scene loaded with a new save (or the save of a given data folder), and helpers to open
// the shop, tap its cards and buttons and read their labels.

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/CountdownController.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "screens/CanvasButtonUpgradeClickTower.h"
#include "screens/I18n.h"
#include "screens/UpgradeManager.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "spells/SpellManager.h"
#include "tests/support/MainScene.h"
#include "towers/ColliderManager.h"
#include "towers/TowerManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

/// Forgets every manager instance kept from an earlier scene of the same test run.
inline void resetManagers() {
    resetGameSingletons();
}

/// The main scene on a harness: `dataDir` empty makes a new save in a fresh folder.
class ShopGame {
public:
    explicit ShopGame(std::filesystem::path dataDir = {}) : h(std::move(dataDir)) {
        startMainScene(h);
    }
    ~ShopGame() { resetManagers(); }

    engine::Harness h;

    GameManager* gm() { return GameManager::Instance(); }
    engine::GameObject* panel() { return h.scene().find("Canvas/UpgradePanel"); }
    UpgradeManager* shop() { return panel() ? panel()->get<UpgradeManager>() : nullptr; }

    /// Taps the middle of a shown object's rectangle and steps a frame.
    void tapObject(engine::GameObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->path();
        auto* r = o->get<engine::UiRect>();
        ASSERT_NE(r, nullptr) << o->path();
        h.tapScreen(r->screenRect().center());
        h.step();
    }
    /// The level list's shop button, as the player taps it, and a frame for the cards.
    void openShopFromLevelList() {
        gm()->ChangePanel(1);
        h.step();
        tapObject(h.scene().find("Canvas/LevelListPage/MenuUpgrades/Button"));
        h.step();
    }
    /// The product card named `name` ("arrow_0": line "arrow", level 0).
    engine::GameObject* card(const std::string& name) {
        for (CanvasButtonUpgradeClickTower* p : shop()->products())
            if (p->gameObject().name == name)
                return &p->gameObject();
        ADD_FAILURE() << "no product card " << name;
        return nullptr;
    }
    /// Opens the tab that holds card `name` (its labels are made when first shown).
    void showCard(const std::string& name) {
        engine::GameObject* c = card(name);
        for (int i = 0; c && i < int(shop()->ItensUpgradeList.size()); ++i)
            if (shop()->ItensUpgradeList[std::size_t(i)]->isAncestorOf(*c) &&
                !shop()->ItensUpgradeList[std::size_t(i)]->activeSelf())
                tapObject(tab(i));
    }
    /// The "Price" label of card `name`, its tab opened first.
    std::string price(const std::string& name) {
        showCard(name);
        engine::GameObject* c = card(name);
        engine::GameObject* label = c ? c->find("Price") : nullptr;
        return label && label->get<engine::Text>() ? label->get<engine::Text>()->text : "<none>";
    }
    engine::GameObject* tab(int i) {
        return panel()->find("Popup/Content/Tab" + std::to_string(i));
    }
    std::string description() {
        engine::Text* t = shop()->descriptionLabel();
        return t ? t->text : "<none>";
    }
    bool buyButtonShown() { return shop()->buyButton->activeInHierarchy(); }
    int clicks() { return h.engine().audio().playCount(SoundManager::Instance()->Click()); }
};
