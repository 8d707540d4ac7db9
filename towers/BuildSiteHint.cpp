/*
 * Decides afresh each frame whether the hint is wanted, and if so animates a ring on the chosen
 * build site and a hand over it or over the open build menu's first button. wanted() supplies the
 * site after checking game state, level and towers, with inReadingOrder() settling which one comes
 * first. Update() then moves just the pictures that exist, so either handle may be empty. showing_
 * carries the visibility from frame to frame.
 */
#include "towers/BuildSiteHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/GameManager.h"
#include "towers/TowerManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

/// The first active tower button of the open build menu, or nullptr.
engine::GameObject* firstMenuButton(TowerManager& towers, GameManager& gm) {
    engine::GameObject* menu = towers.listTowersOptions.get();
    if (!menu || !menu->activeInHierarchy() || !towers._TileSelected.exists())
        return nullptr;
    const auto buttons = gm.FindObjectsInChilds(TowerManager::kTowerButtonTag, menu);
    return buttons.empty() ? nullptr : buttons.front();
}

} // namespace

std::vector<engine::GameObject*>
BuildSiteHint::inReadingOrder(std::vector<engine::GameObject*> objects) {
    auto y = [](const engine::GameObject* o) { return o->transform.position().y; };
    auto x = [](const engine::GameObject* o) { return o->transform.position().x; };
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const auto* a, const auto* b) { return y(a) > y(b); });
    // Cut the list into rows, then order each row from the left.
    for (auto row = objects.begin(); row != objects.end();) {
        // The row is measured from its highest object, not from the previous one: heights 2.0, 1.5
        // and 1.3 give one row of the first two (0.5 below) and a new row for the third (0.7
        // below). The end is found before the sort by x, since that sort breaks the falling
        // heights the search relies on.
        const float top = y(*row);
        auto end = std::find_if(row, objects.end(),
                                [&](const auto* o) { return top - y(o) >= kReadingRowHeight; });
        std::stable_sort(row, end, [&](const auto* a, const auto* b) { return x(a) < x(b); });
        row = end;
    }
    return objects;
}

bool BuildSiteHint::wanted(engine::GameObject*& site) const {
    site = nullptr;
    GameManager* gm = GameManager::Instance();
    TowerManager* towers = TowerManager::Instance();
    if (!gm || !towers)
        return false;
    const GameStatus state = gm->CurrentState();
    if (state != GameStatus::play && state != GameStatus::next)
        return false;
    const ::PlayerData& data = gm->PlayerData();
    if (data.IdWorldOpened != kGuidedWorld || data.IdLevelOpened != kGuidedLevel)
        return false;
    // Once the level has been won the player knows how to build.
    if (gm->LevelNow().maxStars > 0 || !towers->BuyTowerList.empty())
        return false;
    engine::GameObject* level = gm->findLevelObject(kGuidedWorld, kGuidedLevel);
    if (!level)
        return false;
    const auto sites = inReadingOrder(gm->FindObjectsInChilds(TowerManager::kFreeSiteTag, level));
    if (sites.empty())
        return false;
    site = sites.front();
    return true;
}

void BuildSiteHint::show(bool on) {
    if (ring.exists())
        ring->gameObject().setActive(on);
    if (hand.exists())
        hand->gameObject().setActive(on);
    showing_ = on;
}

void BuildSiteHint::Update() {
    engine::GameObject* site = nullptr;
    if (!wanted(site)) {
        // showing_ starts false, so a ring already active in the scene is caught by its own flag
        // and hidden on the first unwanted frame.
        if (showing_ || (ring.exists() && ring->gameObject().activeSelf()))
            show(false);
        return;
    }
    if (!showing_)
        show(true);

    const double t = engine::Time::unscaledTime();
    const double twoPi = 2.0 * std::numbers::pi;
    // The sine is mapped to 0..1: a quarter period in, at 0.275 s, pulse is 1, and at 0.825 s it
    // is 0.
    const float pulse = float(0.5 + 0.5 * std::sin(t * twoPi / kPulsePeriod));
    const float bob = float(0.5 + 0.5 * std::sin(t * twoPi / kBobPeriod));

    const engine::Vec3 sitePos = site->transform.position();
    if (ring.exists()) {
        engine::Transform& rt = ring->gameObject().transform;
        rt.setPosition(engine::Vec3{sitePos.x, sitePos.y, sitePos.z});
        const float k = 1.0f + kPulseScale * pulse;
        rt.localScale = engine::Vec3{k, k, 1};
        // Opacity runs from 140.25 at pulse 0 to 255 at pulse 1, in step with the size from 1 to
        // 1.08.
        ring->color.a = 255.0f * (kPulseMinAlpha + (1 - kPulseMinAlpha) * pulse);
    }

    // The hand points at the site, or at the build menu's first button once it is open.
    target_ = engine::Vec2{sitePos.x, sitePos.y};
    // wanted() has just returned true, which it does only with both managers present.
    if (engine::GameObject* button =
            firstMenuButton(*TowerManager::Instance(), *GameManager::Instance())) {
        const engine::Vec3 b = button->transform.position();
        target_ = engine::Vec2{b.x, b.y};
    }
    if (hand.exists())
        hand->gameObject().transform.setPosition(
            engine::Vec3{target_.x, target_.y + kHandLift + kBobHeight * bob, sitePos.z});
}
