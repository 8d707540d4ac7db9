/*
 * Runs the shop's selection and purchases. A product calls select, which copies its tower, level
 * and price here; showDescription then derives the labels, hint and buy button from that copy. The
 * buy method checks the copy again, changes gold and records, clears the selection, saves and
 * refreshes the products. An empty currentUpgrade means that nothing is selected, and both
 * switching tabs and buying return to that state through clearInfo.
 */
#include "screens/UpgradeManager.h"

#include "engine/animation/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/GameManager.h"
#include "screens/CanvasButtonUpgradeClickTower.h"
#include "screens/I18n.h"
#include "screens/ShopTab.h"
#include "services/SoundManager.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"

#include <spdlog/spdlog.h>

namespace {
// Depth-first search that tests the root itself first, so with duplicate names the first in
// hierarchy order wins. It does not ask whether an object is active, which lets it find labels
// that are currently hidden.
engine::GameObject* findByName(engine::GameObject& root, std::string_view name) {
    if (root.name == name)
        return &root;
    for (const auto& child : root.children())
        if (child->isLive())
            if (engine::GameObject* found = findByName(*child, name))
                return found;
    return nullptr;
}

void setActive(const engine::Handle<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get())
        g->setActive(on);
}

void showHeader(engine::GameObject& header, bool open) {
    if (engine::Image* image = header.get<engine::Image>())
        image->setSprite(open ? UpgradeManager::kSelectedTabSprite : UpgradeManager::kTabSprite);
    if (ShopTab* tab = header.get<ShopTab>())
        if (engine::Text* title = tab->TextTitle.get())
            title->setColor(open ? UpgradeManager::kSelectedTabTitleColor
                                 : UpgradeManager::kTabTitleColor);
}
} // namespace

void UpgradeManager::playClick() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySfx(sound->Click());
}

engine::Text* UpgradeManager::descriptionLabel() const {
    engine::GameObject* o = findByName(gameObject(), kDescriptionLabelName);
    return o ? o->get<engine::Text>() : nullptr;
}

std::vector<CanvasButtonUpgradeClickTower*> UpgradeManager::products() const {
    std::vector<CanvasButtonUpgradeClickTower*> out;
    // The argument true takes in inactive objects, so products of closed tabs are found too.
    for (CanvasButtonUpgradeClickTower* p :
         gameObject().getAllInChildren<CanvasButtonUpgradeClickTower>(true))
        if (p->gameObject().tag == kProductTag)
            out.push_back(p);
    return out;
}

void UpgradeManager::changeUpgradeTab(int tabNum) {
    // Everything is checked before the first change, so a bad number leaves the open tab and the
    // selection alone. With three entries in both lists, 0 to 2 are accepted, provided both
    // handles still point to objects.
    if (tabNum < 0 || std::size_t(tabNum) >= ItensUpgradeList.size() ||
        std::size_t(tabNum) >= ShopTabList.size() ||
        !ItensUpgradeList[std::size_t(tabNum)].exists() ||
        !ShopTabList[std::size_t(tabNum)].exists()) {
        spdlog::error("{}: UpgradeManager has no tab {} (ItensUpgradeList holds {}, ShopTabList "
                      "{}); the shop stays as it is. Fix the tab header's changeUpgradeTab "
                      "argument or add the tab to both lists of templates/ui/UpgradePanel",
                      gameObject().path(), tabNum, ItensUpgradeList.size(), ShopTabList.size());
        return;
    }
    // Drops the selection first; otherwise a product of the tab being closed could still be
    // bought.
    clearInfo();
    playClick();
    // Closes every tab and then opens one, so the result does not depend on which tab was open
    // before.
    for (const auto& container : ItensUpgradeList)
        setActive(container, false);
    for (const auto& header : ShopTabList)
        if (engine::GameObject* h = header.get())
            showHeader(*h, false);
    activeItensUpgrade = ItensUpgradeList[std::size_t(tabNum)];
    activeShopTab = ShopTabList[std::size_t(tabNum)];
    setActive(activeItensUpgrade, true);
    setActive(activeShopTab, true);
    showHeader(*activeShopTab, true);
}

void UpgradeManager::select(CanvasButtonUpgradeClickTower& product) {
    // The old card is unmarked before the new one is marked. In the other order, selecting the
    // same card twice would leave it unmarked.
    if (CanvasButtonUpgradeClickTower* old = selected_.get())
        old->showSelected(false);
    selected_ = engine::Handle<CanvasButtonUpgradeClickTower>(&product);
    product.showSelected(true);
    currentUpdate = product.currentUpdate;
    currentUpgrade = product.currentTower;
    priceUpdate = product.priceUpdate;
    description = I18n::Get(product.description);
    infoBuy();
}

void UpgradeManager::showHint() {
    if (engine::GameObject* hint = findByName(gameObject(), kHintName))
        hint->setActive(!hasSelection());
}

static engine::Text* labelNamed(engine::GameObject& root, const char* name) {
    engine::GameObject* o = findByName(root, name);
    return o ? o->get<engine::Text>() : nullptr;
}

void UpgradeManager::showDescription() {
    if (engine::Text* label = descriptionLabel())
        label->setText(description);
    showHint();
    GameManager* gm = GameManager::Instance();
    // Never without a selection: the buy button would then sell nothing.
    const bool affordable = hasSelection() && gm && gm->TotalPlayerDataMoney() >= priceUpdate;
    setActive(buyButton, affordable);
    if (engine::Text* numbers = labelNamed(gameObject(), kNumbersLabelName)) {
        const CanvasButtonUpgradeClickTower* card = selected_.get();
        // The selection is judged by currentUpgrade while the card is a separate handle, so the
        // card is tested as well before its numbers are read.
        numbers->setText(hasSelection() && card ? card->statsText() : "");
    }
    // What is missing stands where the buy button would: the player sees why there is none.
    if (engine::GameObject* need = findByName(gameObject(), kNeedLabelName)) {
        // Without a GameManager the gold is unknown, so neither the buy button nor this label
        // shows.
        const bool short_ = hasSelection() && gm && !affordable;
        need->setActive(short_);
        if (engine::Text* text = need->get<engine::Text>(); text && short_) {
            std::string line = I18n::Get(kNeedKey);
            // A price of 120 with 90 gold gives "30". The amount is positive here because the
            // label is filled only when the gold falls short.
            const std::string missing = std::to_string(priceUpdate - gm->TotalPlayerDataMoney());
            // Only the first "{}" is replaced; a text without one is shown unchanged.
            if (const auto at = line.find("{}"); at != std::string::npos)
                line.replace(at, 2, missing);
            text->setText(line);
        }
    }
}

engine::GameObject* UpgradeManager::celebration() const {
    return findByName(gameObject(), kCelebrationName);
}

bool UpgradeManager::celebrating() const {
    const engine::GameObject* c = celebration();
    return c && c->activeInHierarchy();
}

void UpgradeManager::celebrate(const engine::GameObject& card) {
    engine::GameObject* c = celebration();
    if (!c)
        return;
    engine::UiRect* rect = c->get<engine::UiRect>();
    const engine::UiRect* cardRect = card.get<engine::UiRect>();
    const engine::UiRect* parentRect = c->parent() ? c->parent()->get<engine::UiRect>() : nullptr;
    if (rect && cardRect && parentRect) {
        // Over the card that was bought: its centre in the celebration's parent's terms.
        const engine::ScreenRect to = cardRect->screenRect();
        const engine::ScreenRect from = parentRect->screenRect();
        rect->anchor = engine::Vec2{0.0f, 0.0f};
        rect->pivot = engine::Vec2{0.5f, 0.5f};
        // A card centred at (500, 300) in a parent whose minimum corner is (100, 50) gives the
        // position (400, 250).
        rect->position = to.center() - from.min;
    }
    // A second purchase may come while the first celebration still plays. Its tween is removed so
    // that it cannot shrink or hide the object during the new one.
    engine::Tween::killAll(*c);
    c->transform.localScale = engine::Vec3{0.3f, 0.3f, 1.0f};
    c->setActive(true);
    engine::GameObject* shown = c;
    // Grow, hold and shrink take 0.3 + 0.7 + 0.25 = 1.25 seconds, after which the object is hidden
    // again. Unscaled time keeps this going while game time is slowed or paused.
    engine::Tween::scale(*c, 1.0f, kCelebrationGrowSeconds)
        .ease(engine::Ease::OutBack)
        .wait(kCelebrationHoldSeconds)
        .scaleTo(0.0f, kCelebrationShrinkSeconds)
        .ease(engine::Ease::InBack)
        .unscaledTime()
        .onComplete([shown] { shown->setActive(false); });
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySfx(kPurchaseSound);
}

void UpgradeManager::infoBuy() {
    showDescription();
}

// Takes no gold despite its name; the purchase itself is made by buy.
void UpgradeManager::buyUpgrade() {
    showDescription();
}

// All checks come before the gold is taken, so a refused purchase leaves the gold and the records
// as they were.
void UpgradeManager::buy() {
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        spdlog::error("{}: no GameManager in the scene, so nothing can be bought",
                      gameObject().path());
        return;
    }
    if (!hasSelection()) {
        spdlog::warn("{}: buy without a selected product; nothing bought", gameObject().path());
        setActive(buyButton, false);
        return;
    }
    // Compares with the gold held now, since the button's state dates from the last
    // showDescription.
    if (gm->TotalPlayerDataMoney() < priceUpdate) {
        spdlog::warn("{}: {} gold does not pay for {} (level {}, {} gold); nothing bought",
                     gameObject().path(), gm->TotalPlayerDataMoney(), currentUpgrade.path(),
                     currentUpdate, priceUpdate);
        setActive(buyButton, false);
        return;
    }
    const Tower* tower = towerOfTemplate(currentUpgrade);
    if (!tower) {
        spdlog::error("{}: the selected product names no tower ('{}'); nothing bought",
                      gameObject().path(), currentUpgrade.path());
        return;
    }
    playClick();
    gm->subtractPlayerMoney(priceUpdate);
    bool found = false;
    // Each line keeps one record holding its highest bought level: buying level 1 turns 3:0 into
    // 3:1. A line not yet in the list, as when its level 0 is bought, is appended below.
    for (UpgradePlayerData& record : gm->PlayerData().ListUpgradePlayerData)
        if (record.Id == tower->internalId) {
            record.NumUpgrade = currentUpdate;
            found = true;
        }
    if (!found)
        gm->PlayerData().ListUpgradePlayerData.push_back(
            UpgradePlayerData{tower->internalId, currentUpdate});
    // Remembers the card now, because clearInfo resets selected_ and the celebration needs its
    // place.
    engine::GameObject* bought = selected_.exists() ? &selected_->gameObject() : nullptr;
    // Must follow the payment and the record update, as it sets priceUpdate and currentUpdate to
    // zero.
    clearInfo();
    // Saves once gold and record have both changed, so the save holds the whole purchase.
    gm->SavePlayerData();
    // Every product, the ones of the hidden tabs too: their labels must not go stale.
    for (CanvasButtonUpgradeClickTower* product : products())
        product->reloadProducts();
    gm->ReloadGoldValues();
    if (bought)
        celebrate(*bought);
}

void UpgradeManager::clearInfo() {
    if (CanvasButtonUpgradeClickTower* old = selected_.get())
        old->showSelected(false);
    selected_.reset();
    // From here hasSelection returns false; showHint at the end relies on that to bring the hint
    // back.
    currentUpgrade = engine::TemplateRef{};
    currentUpdate = 0;
    priceUpdate = 0;
    description.clear();
    if (engine::Text* label = descriptionLabel())
        label->setText("");
    setActive(buyButton, false);
    if (engine::Text* numbers = labelNamed(gameObject(), kNumbersLabelName))
        numbers->setText("");
    if (engine::GameObject* need = findByName(gameObject(), kNeedLabelName))
        need->setActive(false);
    showHint();
}
