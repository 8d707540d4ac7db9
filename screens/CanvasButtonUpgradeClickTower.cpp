/*
 * Runs one card of the upgrade shop from its content fields, the save's upgrade records and the
 * tower templates. Start fills in the picture, title and numbers once, then reloadProducts derives
 * the state from the records and writes it to the price label and card picture. That label is also
 * what clickProduct reads to decide whether a tap may select the product, so reloadProducts has to
 * run again whenever the records change. The helpers above the class methods format numbers in the
 * player's language and work out the bomb radius at a level.
 */
#include "screens/CanvasButtonUpgradeClickTower.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "screens/I18n.h"
#include "screens/I18nKeys.h"
#include "screens/UpgradeManager.h"
#include "services/SoundManager.h"
#include "spells/SpellBombAction.h"
#include "towers/Tower.h"
#include "towers/TowerButton.h"
#include "towers/TowerUpgrades.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {
/// Numbers on the cards: at most this many decimals, trailing zeros dropped.
constexpr int kCardDecimals = 2;
constexpr const char* kArrow = " \u2192 ";
constexpr const char* kTimes = " \u00d7 ";
constexpr const char* kPercent = " %";

// The result points into the save's own list, so use it before anything adds or removes records;
// null means the line has no record yet.
const UpgradePlayerData* recordOf(const ::PlayerData& data, int id) {
    for (const UpgradePlayerData& r : data.ListUpgradePlayerData)
        if (r.Id == id)
            return &r;
    return nullptr;
}

engine::Text* textOf(const engine::GameObject& card, const char* child) {
    engine::GameObject* o = card.find(child);
    return o ? o->get<engine::Text>() : nullptr;
}

/// "1.44", "0.8", "2" with the language's decimal sign.
std::string number(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", kCardDecimals, double(v));
    std::string s = buffer;
    // The fixed two decimals guarantee a dot, so stripping zeros cannot eat into the whole part:
    // 10 gives "10.00", then "10.", then "10". The dot is replaced last because the steps before
    // it look for '.'.
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    const std::string& sign = I18n::Get("upgradepanel.decimal");
    if (const auto dot = s.find('.'); dot != std::string::npos)
        s.replace(dot, 1, sign);
    return s;
}

bool same(float a, float b) {
    return std::fabs(a - b) < 1e-4f;
}

// Several shots are written as a product, so 3 shots of 1.5 damage read "3 × 1.5"; a single shot
// shows the damage alone.
std::string damageText(const TowerLevelNumbers& n) {
    return n.shots > 1 ? std::to_string(n.shots) + kTimes + number(n.damage) : number(n.damage);
}

/// A ratio as the player reads it: 1.2 -> "+20 %", 0.9 -> "-10 %".
std::string percentChange(float ratio) {
    // Rounding matters because the float ratio can fall just under the intended value: 1.15f gives
    // about 14.999998, which a plain cast would cut to 14. Negative numbers bring their own minus
    // sign, so only the plus is added.
    const int percent = int(std::lround((ratio - 1.0f) * 100.0f));
    return (percent >= 0 ? "+" : "") + std::to_string(percent) + kPercent;
}

std::string seconds(float v) {
    return number(v) + " " + I18n::Get("upgradepanel.stat.seconds");
}

struct BombNumbers {
    float radius = 0.0f;
};

// Gives nothing when the line has no bomb, the template lacks a circle or loading it throws, so a
// broken bomb costs the card one line of text and not the whole card. The bonus is applied once,
// not per level: levels 1 and 2 have the same radius.
std::optional<BombNumbers> bombAtLevel(const engine::TemplateRef& bomb, int level) {
    if (bomb.empty())
        return std::nullopt;
    try {
        const engine::Template& t = bomb.get();
        const engine::CircleCollider2D* circle =
            t.prototype ? t.prototype->get<engine::CircleCollider2D>() : nullptr;
        if (!circle)
            return std::nullopt;
        BombNumbers n;
        n.radius = circle->radius;
        // The bomb reads the cannon line's record: from level 1 its circle is wider.
        if (level >= 1)
            n.radius = n.radius + (n.radius / 100.0f) * SpellBombAction::kUpgradeBonusPercent;
        return n;
    } catch (const std::exception& e) {
        spdlog::error("Bomb template '{}' of a shop product cannot be loaded: {}", bomb.path(),
                      e.what());
        return std::nullopt;
    }
}
} // namespace

// Works from the records alone; the player's gold plays no part, so Priced means next in line, not
// affordable. Without a GameManager or a tower the product counts as Locked.
CanvasButtonUpgradeClickTower::State CanvasButtonUpgradeClickTower::state() const {
    GameManager* gm = GameManager::Instance();
    const Tower* own = towerOfTemplate(currentTower);
    if (!gm || !own)
        return State::Locked;
    const ::PlayerData& data = gm->PlayerData();
    const int k = currentUpdate;
    if (const UpgradePlayerData* r = recordOf(data, own->internalId)) {
        // NumUpgrade is the highest level bought, counted from 0. With a value of 1, levels 0 and
        // 1 are Sold, level 2 is Priced and level 3 is Locked.
        const int n = r->NumUpgrade;
        if (n >= k)
            return State::Sold;
        return n + 1 == k ? State::Priced : State::Locked;
    }
    // A line without a record has not been started, so only its level 0 can be on offer.
    if (k != 0)
        return State::Locked;
    if (parentTower.empty())
        return State::Priced;
    const Tower* parent = towerOfTemplate(parentTower);
    // Any record of the parent line is enough, whatever its level. A parent reference that yields
    // no tower keeps the product locked.
    return parent && recordOf(data, parent->internalId) ? State::Priced : State::Locked;
}

void CanvasButtonUpgradeClickTower::reloadProducts() {
    if (!towerOfTemplate(currentTower))
        spdlog::error("{}: shop product without a tower: set CanvasButtonUpgradeClickTower."
                      "currentTower to a tower template; it shows as locked",
                      gameObject().path());
    const State s = state();
    engine::Text* price = textOf(gameObject(), kPriceLabelName);
    // Leaving here also skips the card picture below, so a card without a price label keeps the
    // sprite it had.
    if (!price) {
        spdlog::error("{}: shop product without a child \"{}\" with a Text", gameObject().path(),
                      kPriceLabelName);
        return;
    }
    switch (s) {
    case State::Sold:
        price->setText(I18n::Get(I18nKeys::UpgradePanelSold));
        break;
    case State::Priced:
        price->setText(std::to_string(priceUpdate));
        break;
    case State::Locked:
        price->setText(I18n::Get(I18nKeys::UpgradePanelLocked));
        break;
    }
    if (engine::Image* card = get<engine::Image>())
        card->setSprite(s == State::Sold     ? kSoldCard
                        : s == State::Priced ? kBuyableCard
                                             : kLockedCard);
}

bool CanvasButtonUpgradeClickTower::clickProduct() {
    engine::Text* price = textOf(gameObject(), kPriceLabelName);
    if (!price)
        return false;
    // The comparison works because reloadProducts writes the label from these same two keys.
    // Changing how the label is worded there, such as adding a prefix, would make sold and locked
    // products selectable here.
    if (price->text == I18n::Get(I18nKeys::UpgradePanelSold) ||
        price->text == I18n::Get(I18nKeys::UpgradePanelLocked))
        return false;
    UpgradeManager* shop = UpgradeManager::Instance();
    if (!shop) {
        spdlog::error("{}: no UpgradeManager on a shown upgrade panel, so the product cannot be "
                      "selected",
                      gameObject().path());
        return false;
    }
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySfx(sound->Click());
    shop->select(*this);
    return true;
}

void CanvasButtonUpgradeClickTower::showSelected(bool on) {
    // The scale is set outright and not multiplied, so repeated calls do not add up; any scale
    // given to the card in content is overwritten.
    const float k = on ? kSelectedScale : 1.0f;
    gameObject().transform.localScale = engine::Vec3{k, k, 1.0f};
}

std::string CanvasButtonUpgradeClickTower::lineKey() const {
    // "upgradepanel.cannon2.1" -> "cannon2"
    const std::string prefix = "upgradepanel.";
    // A search by rfind from position 0 can only match at the very start, which makes this a
    // prefix test.
    if (description.rfind(prefix, 0) != 0)
        return "";
    const std::string rest = description.substr(prefix.size());
    const auto dot = rest.find('.');
    // A key without a level part, such as "upgradepanel.cannon2", still yields "cannon2".
    return dot == std::string::npos ? rest : rest.substr(0, dot);
}

std::string CanvasButtonUpgradeClickTower::cardTitle() const {
    const std::string line = lineKey();
    const std::string name = line.empty() ? "" : I18n::Get("shop.name." + line);
    // With description "upgradepanel.cannon2.1" and currentUpdate 1, the title is the text of
    // "shop.name.cannon2" above the level word and 1. The number comes from currentUpdate, not
    // from the key. Without a line key there is no name row, and level 0 uses the general
    // new-tower text.
    const std::string what =
        currentUpdate <= 0
            ? (line.empty() ? I18n::Get("upgradepanel.newtower") : I18n::Get("shop.kind." + line))
            : I18n::Get("upgradepanel.level") + " " + std::to_string(currentUpdate);
    return name.empty() ? what : name + "\n" + what;
}

std::string CanvasButtonUpgradeClickTower::statsText() const {
    const Tower* tower = towerOfTemplate(currentTower);
    if (!tower)
        return "";
    const TowerLevelNumbers now = towerNumbersAtLevel(*tower, currentUpdate);
    std::vector<std::string> lines;
    // Level 0 has nothing to compare with, so it lists absolute values and leaves out those that
    // are zero; later levels list only what differs from the level before.
    if (currentUpdate <= 0) {
        if (now.damage > 0.0f)
            lines.push_back(I18n::Get("upgradepanel.stat.damage") + " " + damageText(now));
        if (now.interval > 0.0f)
            lines.push_back(I18n::Get("shop.stat.every") + " " + seconds(now.interval));
        if (now.slowPercent > 0)
            lines.push_back(I18n::Get("upgradepanel.stat.slow") + " " +
                            std::to_string(now.slowPercent) + kPercent);
    } else {
        // Rate is the inverse of the interval, hence before divided by now below: going from 1 s
        // to 0.8 s gives 1.25, shown as "+25 %".
        const TowerLevelNumbers before = towerNumbersAtLevel(*tower, currentUpdate - 1);
        // Damage is compared per attack, over all its shots, so an extra shot counts as a gain: 2
        // shots of 5 against 3 shots of 5 is 10 to 15, or "+50 %". A shot count of 0 is treated as
        // one, and the check for hitBefore above 0 prevents a division by zero.
        const float hitBefore = before.damage * float(std::max(1, before.shots));
        const float hitNow = now.damage * float(std::max(1, now.shots));
        if (!same(hitBefore, hitNow) && hitBefore > 0.0f)
            lines.push_back(I18n::Get("upgradepanel.stat.damage") + " " +
                            percentChange(hitNow / hitBefore));
        // A shorter wait between attacks: so many per cent more attacks in the same time.
        if (!same(before.interval, now.interval) && now.interval > 0.0f)
            lines.push_back(I18n::Get("shop.stat.rate") + " " +
                            percentChange(before.interval / now.interval));
        if (before.slowPercent != now.slowPercent)
            lines.push_back(I18n::Get("upgradepanel.stat.slow") + " " +
                            std::to_string(before.slowPercent) + kPercent + kArrow +
                            std::to_string(now.slowPercent) + kPercent);
        // As the bonus starts at level 1 and does not grow, the two radii can differ only on the
        // level 1 card; later cards get no blast line.
        const auto bombBefore = bombAtLevel(bomb, currentUpdate - 1);
        const auto bombNow = bombAtLevel(bomb, currentUpdate);
        if (bombBefore && bombNow && bombBefore->radius > 0.0f &&
            !same(bombBefore->radius, bombNow->radius))
            lines.push_back(I18n::Get("shop.stat.blast") + " " +
                            percentChange(bombNow->radius / bombBefore->radius));
        // Keeps the card of a later level from being blank when none of the compared values
        // changed.
        if (lines.empty())
            lines.push_back(I18n::Get("shop.stat.same"));
    }
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

void CanvasButtonUpgradeClickTower::Start() {
    if (engine::GameObject* o = gameObject().find(kPictureName))
        if (engine::Image* image = o->get<engine::Image>(); image && !picture.empty())
            image->setSprite(picture);
    if (engine::Text* level = textOf(gameObject(), kLevelLabelName))
        level->setText(cardTitle());
    if (engine::Text* stats = textOf(gameObject(), kStatsLabelName))
        stats->setText(statsText());
    // Selection is cleared here so that each card starts at normal size.
    showSelected(false);
    reloadProducts();
}

void CanvasButtonUpgradeClickTower::OnPointerClick(const engine::PointerEvent&) {
    clickProduct();
}
