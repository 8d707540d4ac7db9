// The level's speed and pause buttons light up while they are on, the main menu opens the
// settings popup without a restart button, the settings' screen-shake switch keeps its
// stored setting, and a tap on a locked level's marker shakes it and knocks.

#include "engine/core/Time.h"
#include "engine/settings/Settings.h"
#include "screens/CanvasButtonClickTower.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

class ControlFeel : public FlowTest {
protected:
    bool lit(const std::string& button) {
        engine::GameObject* l = h.scene().find("Canvas/StartBanner/" + button + "/Lamp");
        return l && l->activeInHierarchy();
    }
};

} // namespace

TEST_F(ControlFeel, SpeedAndPauseLampsFollowTheTimeScale) {
    startScene();
    openLevel(0);
    runCountdown();
    struct Step {
        const char* tap;
        float scale;
        bool speedLit;
        bool pauseLit;
    };
    const Step steps[] = {
        {"btnIconControl2X", 2.0f, true, false},    // double speed on
        {"btnIconControlPause", 0.0f, true, true},  // paused from double speed
        {"btnIconControlPause", 2.0f, true, false}, // resumed at double speed
        {"btnIconControl2X", 1.0f, false, false},   // back to normal
        {"btnIconControlPause", 0.0f, false, true}, // paused at normal speed
    };
    for (const Step& s : steps) {
        tap(s.tap);
        h.step();
        EXPECT_EQ(engine::Time::timeScale(), s.scale) << s.tap;
        EXPECT_EQ(lit("btnIconControl2X"), s.speedLit) << s.tap << " to " << s.scale;
        EXPECT_EQ(lit("btnIconControlPause"), s.pauseLit) << s.tap << " to " << s.scale;
    }
    // the rule's tint stays on the speed button's image meanwhile
    EXPECT_EQ(gm()->BtnDoubleSpeed->color, GameManager::kControlOffTint);
}

TEST_F(ControlFeel, MainMenuSettingsOpenThePopupWithoutRestart) {
    startScene();
    tap("Button_Settings");
    h.step();
    ASSERT_TRUE(gm()->SettingsPopup->activeSelf());
    EXPECT_FALSE(gm()->SettingsPopup->find("Popup/Content/ButtonBrownReset")->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    tapPath("SettingsPopup/Popup/ButtonClose");
    h.step();
    EXPECT_FALSE(gm()->SettingsPopup->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(gm()->MainMenu->activeSelf());
}

TEST_F(ControlFeel, ScreenShakeSwitchFlipsTheStoredSetting) {
    startScene();
    engine::Settings& settings = h.engine().settings();
    EXPECT_FALSE(settings.has("screenShake")); // absent means on
    gm()->SaveCloseOpenSettingsPopup(true);
    h.step();
    for (int expected : {0, 1, 0}) {
        tapPath("SettingsPopup/Popup/Content/ShakeRow/Switch");
        h.step();
        EXPECT_EQ(settings.getInt("screenShake", -1), expected);
    }
}

TEST_F(ControlFeel, LockedMarkerShakesAndKnocksAndStartsNothing) {
    startScene();
    gm()->ChangePanel(1);
    h.step(2);
    engine::GameObject* lock = nullptr;
    for (CanvasButtonClickTower* m :
         gm()->LeveListPage->getAllInChildren<CanvasButtonClickTower>(false))
        if (!m->gameObject().get<engine::Button>())
            lock = &m->gameObject();
    ASSERT_NE(lock, nullptr) << "a fresh player has a locked level on the map";
    auto* rect = lock->get<engine::UiRect>();
    const engine::Vec2 home = rect->position;
    h.engine().audio().resetPlayCounts();
    h.tapScreen(rect->screenRect().center());
    h.step(3);
    EXPECT_TRUE(lock->get<CanvasButtonClickTower>()->shaking());
    EXPECT_NE(rect->position.x, home.x) << "the lock moves";
    EXPECT_EQ(h.engine().audio().playCount(CanvasButtonClickTower::kLockedSound), 1);
    h.run(1.0f);
    EXPECT_EQ(rect->position.x, home.x) << "and comes back to its place";
    EXPECT_TRUE(gm()->LeveListPage->activeSelf());
    EXPECT_FALSE(gm()->LevelSelected.exists());
}
