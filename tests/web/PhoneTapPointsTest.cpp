// The browser test (tests/web/browser_test.py) plays by tapping fixed points of the screen,
// read from tests/web/tap_points.json. This plays the same taps headless, as a first-time
// player, and checks that each point lands on what it names and does what the browser test
// expects, so a layout change shows up here with the new place to tap.

#include "engine/core/GameObject.h"
#include "engine/harness/Harness.h"
#include "engine/render/Renderer.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiRect.h"
#include "game/GameManager.h"
#include "game/PlayerDataStore.h"
#include "tests/support/MainScene.h"
#include "towers/TowerManager.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

nlohmann::json tapPoints() {
    const std::string path = std::string(GATEHOLD_WEB_TEST_DIR) + "/tap_points.json";
    std::ifstream in(path);
    EXPECT_TRUE(in) << path << " cannot be read";
    return nlohmann::json::parse(in, nullptr, false);
}

engine::Vec2 point(const nlohmann::json& points, const std::string& name) {
    const auto& at = points.at(name).at("at");
    return {at.at(0).get<float>(), at.at(1).get<float>()};
}

std::string describe(const engine::ScreenRect& r) {
    return "[" + std::to_string(int(r.min.x)) + ", " + std::to_string(int(r.min.y)) + " - " +
           std::to_string(int(r.max.x)) + ", " + std::to_string(int(r.max.y)) + "], centre (" +
           std::to_string(int(r.center().x)) + ", " + std::to_string(int(r.center().y)) + ")";
}

/// The on-screen box of a world object's sprite-sized tap area: its position +-`half` world
/// units, through the camera.
engine::ScreenRect worldBox(engine::Harness& h, const engine::GameObject& o, engine::Vec2 half) {
    const engine::Vec2 c = o.transform.position().xy();
    const engine::Vec2 a = h.engine().renderer().worldToScreen({c.x - half.x, c.y + half.y});
    const engine::Vec2 b = h.engine().renderer().worldToScreen({c.x + half.x, c.y - half.y});
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

class PhoneTapPoints : public ::testing::Test {
protected:
    engine::Harness h;
    nlohmann::json points = tapPoints();

    void SetUp() override { startMainScene(h, TutorialQuestion::asked); }
    void TearDown() override { resetGameSingletons(); }

    /// Checks the point `name` lies on the control at `path` below the canvas, then taps it.
    void tapControl(const std::string& name, const std::string& path) {
        engine::GameObject* o = h.scene().find("Canvas/" + path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is not on screen";
        const engine::ScreenRect r = o->get<engine::UiRect>()->screenRect();
        const engine::Vec2 p = point(points, name);
        ASSERT_TRUE(r.contains(p))
            << "tap point '" << name << "' (" << p.x << ", " << p.y << ") is off " << path << " at "
            << describe(r) << "; update tests/web/tap_points.json";
        h.tapScreen(p);
        h.step(2);
    }
};

} // namespace

TEST_F(PhoneTapPoints, PlayMarkerSkipAndABuildAsTheBrowserTestTapsThem) {
    GameManager& gm = *GameManager::Instance();
    tapControl("play", "MainMenu/Button_Play");
    ASSERT_TRUE(gm.LeveListPage->activeInHierarchy()) << "Play did not open the level map";

    tapControl("marker", "LevelListPage/Stage/0");
    ASSERT_TRUE(gm.TutorialPopup.exists() && gm.TutorialPopup->activeInHierarchy())
        << "a first-time player's first marker asks about the tutorial";

    engine::GameObject* skip = gm.TutorialPopup->find("Popup/ButtonSkip");
    ASSERT_NE(skip, nullptr);
    const engine::ScreenRect skipRect = skip->get<engine::UiRect>()->screenRect();
    ASSERT_TRUE(skipRect.contains(point(points, "skip")))
        << "tap point 'skip' is off the tutorial popup's Skip at " << describe(skipRect);
    h.tapScreen(point(points, "skip"));
    h.step(2);
    EXPECT_EQ(h.engine().settings().getInt(PlayerDataStore::kSkipTutorialKey, 0), 1);
    ASSERT_TRUE(gm.LevelSelected.exists() && gm.LevelSelected->activeInHierarchy());
    h.run(3.2f); // the countdown

    // The build site under the point, and its build menu.
    TowerManager& towers = *TowerManager::Instance();
    engine::GameObject* site = nullptr;
    std::string sites;
    for (engine::GameObject* s :
         gm.FindObjectsInChilds(TowerManager::kFreeSiteTag, gm.LevelSelected.get())) {
        const engine::ScreenRect r = worldBox(h, *s, {0.4f, 0.3f});
        sites += "\n  " + s->name + " " + describe(r);
        if (r.contains(point(points, "site")))
            site = s;
    }
    ASSERT_NE(site, nullptr) << "tap point 'site' is on no build site; the sites:" << sites;
    h.tapScreen(point(points, "site"));
    h.step(2);
    ASSERT_TRUE(towers.listTowersOptions->activeInHierarchy()) << "the build menu did not open";
    EXPECT_EQ(towers._TileSelected.get(), site);

    std::string buttons;
    for (engine::GameObject* b :
         gm.FindObjectsInChilds(TowerManager::kTowerButtonTag, towers.listTowersOptions.get()))
        buttons += "\n  " + b->name + " " + describe(worldBox(h, *b, {0.3f, 0.3f}));
    h.tapScreen(point(points, "tower"));
    h.step(2);
    EXPECT_EQ(site->tag, TowerManager::kFullSiteTag)
        << "tap point 'tower' built nothing; the menu's buttons:" << buttons;
    EXPECT_EQ(towers.BuyTowerList.size(), 1u);
}
