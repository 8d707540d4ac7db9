// How big every tap target of the game is on a phone: the logical 1280x720 screen letterboxed
// into 844x390 CSS px (a landscape phone), where a finger needs at least 44 CSS px each way.
// Each screen a player reaches by touch is opened and every control on it that takes a tap
// (buttons and sliders of the user interface; build sites and the build menu's buttons in
// the level) is measured. The table is printed; with GATEHOLD_HIT_AREA_REPORT set to a file
// it is written there too.

#include "engine/core/GameObject.h"
#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/GameManager.h"
#include "tests/support/MainScene.h"
#include "towers/TowerManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

/// The phone's page in CSS px, and the smallest tap target a finger hits reliably.
constexpr float kPhoneWidthCss = 844.0f;
constexpr float kPhoneHeightCss = 390.0f;
constexpr float kMinTargetCss = 44.0f;

/// CSS px per logical px once the 16:9 view is letterboxed into the phone's page.
float cssPerLogical() {
    return std::min(kPhoneWidthCss / 1280.0f, kPhoneHeightCss / 720.0f);
}

struct Target {
    std::string screen;
    std::string path;
    bool control = false;   ///< a button or slider of the user interface (not a build site)
    float widthCss = 0.0f;  ///< on the phone, CSS px
    float heightCss = 0.0f; ///< on the phone, CSS px
};

std::string pathOf(const engine::GameObject& o) {
    std::string path = o.name;
    for (const engine::GameObject* p = o.parent(); p; p = p->parent())
        path = p->name + "/" + path;
    return path;
}

class PhoneHitAreas : public ::testing::Test {
protected:
    engine::Harness h;
    std::vector<Target> targets;

    void SetUp() override { startMainScene(h); }
    void TearDown() override { resetGameSingletons(); }

    /// Every active, interactable button and slider of the user interface now on screen.
    void measureControls(const std::string& screen) {
        const float k = cssPerLogical();
        for (const auto& root : h.scene().roots()) {
            std::vector<engine::UiControl*> controls;
            root->getAllInChildren(controls);
            for (engine::UiControl* c : controls) {
                if (!c->isInteractable() ||
                    (!dynamic_cast<engine::Button*>(c) && !dynamic_cast<engine::Slider*>(c)))
                    continue;
                const auto* rect = c->gameObject().get<engine::UiRect>();
                if (!rect)
                    continue;
                const engine::Vec2 size = rect->screenRect().size();
                if (size.x <= 0.0f || size.y <= 0.0f)
                    continue;
                targets.push_back({screen, pathOf(c->gameObject()), true, size.x * k, size.y * k});
            }
        }
    }

    /// A world object's collider as the finger meets it on screen.
    void measureWorld(const std::string& screen, engine::GameObject& o) {
        const float k = cssPerLogical();
        engine::Vec2 half{};
        if (auto* box = o.get<engine::BoxCollider2D>()) {
            const engine::Vec3 s = o.transform.lossyScale();
            half = {box->size.x * std::abs(s.x) * 0.5f, box->size.y * std::abs(s.y) * 0.5f};
        } else if (auto* circle = o.get<engine::CircleCollider2D>()) {
            half = {circle->worldRadius(), circle->worldRadius()};
        } else {
            return;
        }
        const engine::Vec2 c = o.transform.position().xy();
        const engine::Vec2 a = h.engine().renderer().worldToScreen({c.x - half.x, c.y - half.y});
        const engine::Vec2 b = h.engine().renderer().worldToScreen({c.x + half.x, c.y + half.y});
        targets.push_back(
            {screen, pathOf(o), false, std::abs(b.x - a.x) * k, std::abs(b.y - a.y) * k});
    }

    std::string table() const {
        std::ostringstream out;
        out << "screen | tap target | width x height (CSS px at 844x390)\n";
        for (const Target& t : targets) {
            char size[64];
            std::snprintf(size, sizeof size, "%.0f x %.0f", t.widthCss, t.heightCss);
            out << t.screen << " | " << t.path << " | " << size
                << (t.widthCss < kMinTargetCss || t.heightCss < kMinTargetCss ? "  SMALL" : "")
                << "\n";
        }
        return out.str();
    }
};

} // namespace

TEST_F(PhoneHitAreas, EveryScreenReachedByTouchIsMeasured) {
    GameManager& gm = *GameManager::Instance();
    measureControls("main menu");
    gm.ChangePanel(1);
    h.step(2);
    measureControls("level map");
    gm.ChangePanel(8);
    h.step(2);
    measureControls("shop");
    gm.ChangePanel(1);
    h.step(2);

    gm.LoadPanel->setActive(true);
    gm.PlayerData().IdWorldOpened = 0;
    gm.PlayerData().IdLevelOpened = 0;
    gm.LeveListPage->setActive(false);
    gm.initLevel();
    h.step(2);
    h.run(3.2f);
    measureControls("level");
    TowerManager& towers = *TowerManager::Instance();
    for (engine::GameObject* site :
         gm.FindObjectsInChilds(TowerManager::kFreeSiteTag, gm.LevelSelected.get()))
        measureWorld("level", *site);
    engine::GameObject* site =
        gm.FindObjectsInChilds(TowerManager::kFreeSiteTag, gm.LevelSelected.get()).at(0);
    h.tapWorld(site->transform.position().xy());
    h.step(2);
    ASSERT_TRUE(towers.listTowersOptions->activeInHierarchy());
    for (engine::GameObject* b :
         gm.FindObjectsInChilds(TowerManager::kTowerButtonTag, towers.listTowersOptions.get()))
        measureWorld("build menu", *b);
    towers.listTowersOptions->setActive(false);
    gm.SaveCloseOpenSettingsPopup(true, true);
    h.step(2);
    measureControls("settings");

    const std::string report = table();
    std::printf("%s", report.c_str());
    if (const char* file = std::getenv("GATEHOLD_HIT_AREA_REPORT"))
        std::ofstream(file) << report;
    // Every screen has something to tap; a screen measured empty means it did not open.
    for (const char* screen : {"main menu", "level map", "shop", "level", "build menu", "settings"})
        EXPECT_TRUE(std::any_of(targets.begin(), targets.end(),
                                [&](const Target& t) { return t.screen == screen; }))
            << "nothing to tap was found on the " << screen;
    // Every button and slider of the screens takes a whole fingertip (the build sites and the
    // build menu are measured above and sized with the level art).
    for (const Target& t : targets) {
        if (t.control) {
            EXPECT_TRUE(t.widthCss >= kMinTargetCss && t.heightCss >= kMinTargetCss)
                << t.screen << " | " << t.path << " is " << t.widthCss << " x " << t.heightCss
                << " CSS px; a finger needs " << kMinTargetCss << " each way";
        }
    }
}
