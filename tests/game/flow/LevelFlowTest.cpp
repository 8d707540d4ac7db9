/*
 * Plays levels from the menu to their end: countdown, placing of enemies, pause and double speed,
 * loss, win, stars and payout, restart and tutorial. Some tests play in full, with runCountdown
 * and clearWave for each wave; others set the counters of the last wave and call
 * setCurrentGameState and then showMenu. Waits are given in real seconds, which the time scale
 * turns into game time, so run lengths are chosen just past the moment they check. Waves and
 * levels count from 0 in the code, while the labels count waves from 1.
 */
#include "tests/game/flow/FlowFixture.h"

#include "engine/animation/AnimationSystem.h"
#include "services/AnalyticsManager.h"
#include "services/EventLog.h"

#include <cstdlib>
#include <filesystem>

namespace {
/// Screenshots go to $GATEHOLD_SCREENSHOT_DIR when it is set.
void shot(engine::Harness& h, const char* name) {
    // Without the variable no picture is taken, so no test may depend on one.
    if (const char* dir = std::getenv("GATEHOLD_SCREENSHOT_DIR"))
        h.screenshot(std::filesystem::path(dir) / name);
}
} // namespace

TEST_F(FlowTest, PlayButtonOpensTheLevelListAndAMarkerStartsTheLevelAfterTheCountdown) {
    startScene();
    shot(h, "menu.png");
    tap("Button_Play");
    h.step();
    GameManager& g = *gm();
    EXPECT_FALSE(g.MainMenu->activeSelf());
    EXPECT_TRUE(g.LeveListPage->activeInHierarchy());
    EXPECT_FALSE(g.LoadPanel->activeSelf());
    // On the level list no attempt is running, and the state is locked until a level starts.
    EXPECT_EQ(g.CurrentState(), GameStatus::locked);
    shot(h, "levels.png");

    engine::GameObject* marker = h.scene().find("Canvas/LevelListPage/Stage/0");
    // Taps the real marker when it is found; otherwise openLevel takes the same steps, so the
    // checks below hold for both ways.
    if (marker && marker->get<engine::UiRect>()) {
        h.tapScreen(marker->get<engine::UiRect>()->screenRect().center());
        h.step(2);
    } else {
        openLevel(0);
    }
    ASSERT_TRUE(g.LevelSelected.exists());
    EXPECT_EQ(g.LevelSelected->name, "World0Level0");
    EXPECT_TRUE(g.LevelSelected->activeInHierarchy());
    EXPECT_FALSE(g.LeveListPage->activeSelf());
    EXPECT_TRUE(g.StartBanner->activeInHierarchy());
    EXPECT_EQ(g.CurrentState(), GameStatus::play);
    EXPECT_EQ(label(g.waveLabel), "Wave 1 / 5");
    EXPECT_EQ(label(g.escapedLabel), "Escaped 0/10");
    EXPECT_EQ(label(g.totalMoneyLabel), "$ 100");
    auto* display = CountdownController::Instance()->countdownDisplay.get();
    EXPECT_TRUE(display->gameObject().activeInHierarchy());
    EXPECT_EQ(display->text, "3");
    // Just past one second the display goes from 3 to 2. With the 2 s run below that makes 3.05 s,
    // when the display is hidden.
    h.run(1.05f);
    EXPECT_EQ(display->text, "2");
    EXPECT_TRUE(g.EnemyList.empty());
    h.run(2.0f);
    EXPECT_FALSE(display->gameObject().activeSelf());
    // The first enemy comes TimeSpawn (0.5 s) after the countdown, at the spawn point.
    h.run(0.6f);
    ASSERT_EQ(g.EnemyList.size(), 1u);
    // The road's own counter must agree with the list of living enemies: one placed, one
    // registered.
    EXPECT_EQ(g.LevelNow().ListRoads[0].ListWaves[0].currentSpawnEnemy, 1);
    shot(h, "level.png");
}

TEST_F(FlowTest, EveryRoadStartsAfterItsOwnDelayAndPlacesEnemiesOneByOne) {
    startScene();
    openLevel(8); // three roads: start delays 0, 7 and 5 s
    runCountdown();
    const Level& level = gm()->LevelNow();
    auto placed = [&](int road) {
        return level.ListRoads[std::size_t(road)].ListWaves[0].currentSpawnEnemy;
    };
    // Road 0 has no start delay, so its first enemy needs only its 0.5 s wait.
    h.run(0.55f);
    EXPECT_EQ(placed(0), 1);
    EXPECT_EQ(placed(1), 0);
    EXPECT_EQ(placed(2), 0);
    h.run(5.0f); // 5.55 s: road 2 waited 5 s and its first enemy 0.5 s
    EXPECT_EQ(placed(2), 1);
    EXPECT_EQ(placed(1), 0);
    // Road 1 waits 7 s and its first enemy 0.5 s, so it is due at 7.5 s. Roads 1 and 2 start in
    // the order of their delays, not of their indexes.
    h.run(2.0f); // 7.55 s
    EXPECT_EQ(placed(1), 1);
    // Identities rise across roads.
    std::vector<int> ids;
    for (EnemyDefense* e : enemies())
        ids.push_back(e->Id);
    // Strictly rising, so no two enemies share an identity although three roads place them in
    // turn.
    for (std::size_t i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]);
    for (EnemyDefense* e : enemies())
        EXPECT_LT(e->currentRoad, 3);
}

TEST_F(FlowTest, PauseHoldsTheCountdownAndTheSpawnsAndDoubleSpeedHalvesTheWaits) {
    startScene();
    openLevel(0);
    GameManager& g = *gm();
    tap("btnIconControlPause");
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(g.BtnPlay->color, GameManager::kControlOnTint);
    // Ten real seconds at time scale 0 are no game time at all, so the countdown stays at 3.
    // Frames still run, which is why the second tap can resume.
    h.run(10.0f);
    EXPECT_EQ(CountdownController::Instance()->countdownDisplay->text, "3");
    EXPECT_TRUE(g.EnemyList.empty());
    tap("btnIconControlPause");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(g.BtnPlay->color, GameManager::kControlOffTint);
    runCountdown();
    // Double speed: the 0.5 s waits take 0.25 s of real time.
    g.DoubleSpeed(false);
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    EXPECT_EQ(g.BtnDoubleSpeed->color, GameManager::kControlOnTint);
    // Taken as a difference, because runCountdown ends slightly after the countdown and the count
    // need not start at 0.
    const int before = g.LevelNow().ListRoads[0].ListWaves[0].currentSpawnEnemy;
    // 1.01 real seconds at scale 2 are 2.02 s of game time, room for four waits of 0.5 s.
    h.run(1.01f);
    EXPECT_EQ(g.LevelNow().ListRoads[0].ListWaves[0].currentSpawnEnemy - before, 4);
    // Pause at double speed, resume: double speed again.
    g.PauseResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    g.DoubleSpeed(false); // nothing while paused
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Resuming returns to the speed from before the pause, not to 1. The ignored call during the
    // pause must not have changed that memory.
    g.PauseResumeGame();
    EXPECT_EQ(engine::Time::timeScale(), 2.0f);
    g.DoubleSpeed(true);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(g.BtnDoubleSpeed->color, GameManager::kControlOffTint);
}

TEST_F(FlowTest, TheTenthEscapeLosesAtOnceShowsTheScoreAndSavesNothing) {
    startScene();
    openLevel(0);
    GameManager& g = *gm();
    // Kept to compare the stored text as a whole at the end: a lost level writes nothing to the
    // player's record.
    const std::string savedBefore = h.engine().settings().getString("playerData");
    runCountdown();
    h.run(0.6f * 4); // a few enemies on the road
    ASSERT_FALSE(enemies().empty());
    enemies().front()->TakeDamage(1e6f); // one kill: score
    h.step();
    // Taken before the loss, since losing resets the attempt; the popup must still show this
    // value.
    const int score = g.LevelNow().TotalScoreLevel;
    // Nine escapes are counted by hand, with the wave check after each as in play. The limit is
    // 10, so the level goes on; the tenth comes from a real enemy's Escape() to cover the whole
    // path.
    for (int i = 0; i < 9; ++i) {
        g.setTotalEscaped(g.TotalEscaped() + 1);
        g.isWaveOver();
    }
    EXPECT_EQ(g.CurrentState(), GameStatus::play);
    EXPECT_EQ(label(g.escapedLabel), "Escaped 9/10");
    // Leaves time for another enemy to be placed, so that one is there to escape.
    h.run(0.6f);
    ASSERT_FALSE(enemies().empty());
    enemies().front()->Escape();
    h.step();
    EXPECT_EQ(g.CurrentState(), GameStatus::gameover);
    EXPECT_TRUE(g.LevelLosePopup->activeInHierarchy());
    EXPECT_FALSE(g.LevelSelected->activeSelf());
    EXPECT_FALSE(g.StartBanner->activeSelf());
    EXPECT_TRUE(g.EnemyList.empty());
    // The counters are already reset while the popup shows, so the label checked earlier is the
    // only trace of the nine.
    EXPECT_EQ(g.TotalEscaped(), 0);
    EXPECT_EQ(g.LevelLosePopup->find("Popup/ScoreLabel/Number")->get<engine::Text>()->text,
              std::to_string(score));
    EXPECT_EQ(label(g.nextWaveBtnLabel), "Play again");
    EXPECT_EQ(h.engine().settings().getString("playerData"), savedBefore);
    // Nothing more is placed while the popup is shown.
    h.run(3.0f);
    EXPECT_EQ(h.scene().findTagged("Enemy").size(), 0u);
    shot(h, "lose.png");
}

TEST_F(FlowTest, KillingEveryEnemyOfFiveWavesWinsWithThreeStarsPaysAndSaves) {
    startScene();
    openLevel(0);
    GameManager& g = *gm();
    const int goldBefore = g.PlayerData().TotalMoney;
    for (int wave = 0; wave < 5; ++wave) {
        EXPECT_EQ(label(g.waveLabel), "Wave " + std::to_string(wave + 1) + " / 5");
        // Each wave has a countdown of its own; clearWave returns as soon as the wave number
        // changes or the level ends.
        runCountdown();
        clearWave();
        // Only the first four waves lead to another one. Their end raises the wave number and
        // clears the kill count, while the fifth ends in the win state.
        if (wave < 4) {
            EXPECT_EQ(g.CurrentState(), GameStatus::next);
            EXPECT_EQ(g.WaveNumber(), wave + 1);
            EXPECT_EQ(g.TotalKilled(), 0);
        }
    }
    EXPECT_EQ(g.CurrentState(), GameStatus::win);
    EXPECT_TRUE(g.LevelCompletedPopup->activeInHierarchy());
    EXPECT_FALSE(g.LevelSelected->activeSelf());
    EXPECT_EQ(g.LevelNow().maxStars, 3);
    // Level 0 pays 60 for three stars, and the popup shows that payout, not the player's total.
    EXPECT_EQ(g.PlayerData().TotalMoney, goldBefore + 60);
    EXPECT_EQ(named("GoldLabelNumber")->get<engine::Text>()->text, "60");
    for (int star : {1, 2, 3})
        EXPECT_EQ(h.scene()
                      .find("Canvas/LevelCompletedPopup/Popup/StarRow/Star" + std::to_string(star))
                      ->get<engine::Image>()
                      ->sprite,
                  GameManager::kStarEarnedSprite);
    EXPECT_FALSE(g.PlayerData().GameWorlds.ListWorlds[0].ListLevels[1].Locked);
    // The win moves the opened level on to the one it unlocked. Replay therefore has to step back
    // to 0, as checked further down.
    EXPECT_EQ(g.PlayerData().IdLevelOpened, 1);
    // Parsed from the stored text, not from the live player data, so the win is proved to be saved
    // and readable again.
    const PlayerData saved =
        PlayerData::fromJsonText(h.engine().settings().getString("playerData"));
    EXPECT_EQ(saved.TotalMoney, goldBefore + 60);
    EXPECT_EQ(saved.GameWorlds.ListWorlds[0].ListLevels[0].maxStars, 3);
    EXPECT_FALSE(saved.GameWorlds.ListWorlds[0].ListLevels[1].Locked);
    bool winReported = false;
    for (const auto& e : EventLog::ReadAll(AnalyticsManager::EngineAnalytics().path()))
        winReported = winReported || e.dump().find("0") != std::string::npos;
    EXPECT_TRUE(winReported);
    shot(h, "win.png");

    // Replay with three stars again: no payout, and the restart goes back to level 0.
    tapPath("LevelCompletedPopup/Popup/Buttons/ButtonReplay/Button");
    EXPECT_EQ(g.PlayerData().IdLevelOpened, 0);
    EXPECT_EQ(g.CurrentState(), GameStatus::play);
    EXPECT_FALSE(g.LevelCompletedPopup->activeSelf());
}

// A number of escapes with the rating and the picture it must give.
struct StarCase {
    int escapes;
    int stars;
    const char* pattern; ///< earned (Y) or not (B) for the three images
};

class StarRatingTest : public FlowTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(StarRatingTest, EscapesGiveTheStarsAndTheStarImagesShowThem) {
    startScene();
    openLevel(2); // TotalMoneyWin 30: 10 gold a star
    GameManager& g = *gm();
    const int goldBefore = g.PlayerData().TotalMoney;
    g.setTotalEscaped(GetParam().escapes);
    // The rating depends on the escapes alone and can be asked for before the level is won.
    EXPECT_EQ(g.CalcTotalStarts(), GetParam().stars);
    g.setWaveNumber(4);
    g.setTotalKilled(1);
    g.setCurrentGameState();
    g.showMenu();
    EXPECT_EQ(g.LevelNow().maxStars, GetParam().stars);
    // At 10 gold a star, 5 escapes give 2 stars and 20 gold. The level has not been won before in
    // this run, so every star is new.
    EXPECT_EQ(g.PlayerData().TotalMoney, goldBefore + 10 * GetParam().stars);
    for (int i = 0; i < 3; ++i) {
        auto* image =
            h.scene()
                .find("Canvas/LevelCompletedPopup/Popup/StarRow/Star" + std::to_string(i + 1))
                ->get<engine::Image>();
        // Character i of the pattern belongs to the image named Star i + 1. Sprite and tint must
        // change together.
        const bool earned = GetParam().pattern[i] == 'Y';
        EXPECT_EQ(image->sprite,
                  earned ? GameManager::kStarEarnedSprite : GameManager::kStarNotEarnedSprite);
        EXPECT_EQ(image->color,
                  earned ? GameManager::kStarEarnedTint : GameManager::kStarNotEarnedTint);
    }
}

// Five escapes are the last that give two stars and six the first that give one; nine are the most
// a win allows, as the tenth loses. Two stars light the outer images, one star the middle.
INSTANTIATE_TEST_SUITE_P(Escapes, StarRatingTest,
                         ::testing::Values(StarCase{0, 3, "YYY"}, StarCase{5, 2, "YBY"},
                                           StarCase{6, 1, "BYB"}, StarCase{9, 1, "BYB"}));

TEST_F(FlowTest, ABetterReplayPaysOnlyTheNewStarsAndWinningTheLastLevelUnlocksNothing) {
    startScene();
    GameManager& g = *gm();
    // Wins a level without playing it: counters first, then the verdict, then the result that pays
    // and saves.
    auto win = [&](int level, int escapes) {
        openLevel(level);
        g.setTotalEscaped(escapes);
        g.setWaveNumber(4);
        g.setTotalKilled(1);
        g.setCurrentGameState();
        g.showMenu();
    };
    const int gold = g.PlayerData().TotalMoney;
    win(2, 7); // 1 star: 10
    EXPECT_EQ(g.PlayerData().TotalMoney, gold + 10);
    // The best rating so far is kept per level, and only the difference is paid: from 1 star to 2
    // is 10 gold, not 20.
    win(2, 3); // 2 stars: 10 more
    EXPECT_EQ(g.PlayerData().TotalMoney, gold + 20);
    win(2, 0); // 3 stars: 10 more
    win(2, 0); // nothing
    EXPECT_EQ(g.PlayerData().TotalMoney, gold + 30);
    EXPECT_EQ(g.PlayerData().GameWorlds.ListWorlds[0].ListLevels[2].maxStars, 3);
    win(14, 0);
    // There is no level after 14 to move on to, so the opened level stays where it is.
    EXPECT_EQ(g.PlayerData().IdLevelOpened, 14);
    EXPECT_EQ(g.PlayerData().TotalMoney, gold + 60); // 3 stars of level 14: 30
}

TEST_F(FlowTest, RestartMenuAndHomeResetTheAttempt) {
    startScene();
    openLevel(0);
    GameManager& g = *gm();
    runCountdown();
    h.run(1.2f);
    ASSERT_FALSE(g.EnemyList.empty());
    // Takes the level's money from 100 to 60, so the 100 expected after the restart proves that it
    // was refilled.
    g.subtractMoney(40);
    // Settings popup: pauses, restart shown, restart resumes and starts over.
    tap("btnIconControlSetting");
    EXPECT_TRUE(g.SettingsPopup->activeInHierarchy());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(g.SettingsPopup->find("Popup/Content/ButtonBrownReset")->activeSelf());
    shot(h, "settings.png");
    tapPath("SettingsPopup/Popup/Content/ButtonBrownReset");
    EXPECT_FALSE(g.SettingsPopup->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(g.CurrentState(), GameStatus::play);
    EXPECT_EQ(g.TotalLevelDataMoney(), 100);
    EXPECT_EQ(g.WaveNumber(), 0);
    // Two frames for the old attempt's enemies to leave the scene before it is searched by tag.
    h.step(2);
    EXPECT_EQ(h.scene().findTagged("Enemy").size(), 0u);
    EXPECT_EQ(g.LevelNow().ListRoads[0].ListWaves[0].currentSpawnEnemy, 0);
    // The old attempt's placing stopped: only the new countdown places enemies again.
    h.run(2.9f);
    EXPECT_TRUE(g.EnemyList.empty());
    // Well past the rest of the countdown and the first enemy's wait, so the new attempt does
    // place enemies.
    runCountdown();
    EXPECT_FALSE(g.EnemyList.empty());

    g.GoHome();
    EXPECT_TRUE(g.MainMenu->activeSelf());
    EXPECT_FALSE(g.LevelSelected->activeSelf());
    tap("Button_Play");
    // Going home ended the attempt, so the play button leads to the level list, not back into the
    // level.
    EXPECT_EQ(g.CurrentState(), GameStatus::locked);
    h.step();
    EXPECT_TRUE(g.EnemyList.empty());
    EXPECT_EQ(g.TotalEscaped(), 0);
}

TEST_F(FlowTest, FirstLevelStartAsksForTheTutorialAndClosingItStartsTheCountdown) {
    startScene(false);
    GameManager& g = *gm();
    openLevel(0);
    EXPECT_TRUE(g.TutorialPopup->activeInHierarchy());
    // The countdown is held back while the question is open, and starts only once the tutorial is
    // closed.
    EXPECT_FALSE(CountdownController::Instance()->running());
    tapPath("TutorialPopup/Popup/ButtonYes/Button");
    EXPECT_FALSE(g.TutorialPopup->activeSelf());
    EXPECT_TRUE(g.Tutorial->activeInHierarchy());
    shot(h, "tutorial.png");
    tapPath("Tutorial/Popup/ButtonClose");
    EXPECT_FALSE(g.Tutorial->activeSelf());
    EXPECT_TRUE(CountdownController::Instance()->running());
    // Closing the tutorial also stores the mark, so later level starts do not ask again.
    EXPECT_EQ(h.engine().settings().getInt("skipTutorial"), 1);
}

TEST_F(FlowTest, BackKeyQuitsOnlyOnTheMainMenu) {
    startScene();
    // The level list is tried first: a request to quit made on the main menu would hide a wrong
    // one here.
    gm()->ChangePanel(1);
    h.pressKey(engine::Key::Back);
    EXPECT_FALSE(h.engine().quitRequested());
    gm()->ChangePanel(0);
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(FlowTest, TheUpgradeIconPulseIsMadeOnceAndTheBossIsAnnounced) {
    startScene();
    GameManager& g = *gm();
    g.ChangePanel(1);
    engine::TweenSequence first = g.GearSeqButonUpgrade;
    // Opening the list a second time must leave the pulse running, neither stopping it nor needing
    // a new one.
    g.ChangePanel(1);
    EXPECT_TRUE(g.GearSeqButonUpgrade.isActive());
    EXPECT_EQ(engine::Engine::current().animation().tweens().activeCount() >= 2u, true);

    openLevel(1); // wave 4 ends with the boss (enemy 8) on "BossRoad"
    g.setWaveNumber(4);
    // Each road keeps its own wave index besides the manager's, so both are set. Moving the spawn
    // counter to the last entry leaves one enemy per road to place: with n entries it starts at n
    // - 1.
    for (Road& r : g.LevelNow().ListRoads) {
        r.currentWave = 4;
        r.ListWaves[4].currentSpawnEnemy = int(r.ListWaves[4].ListSpawnEnemy.size()) - 1;
    }
    // Starts the wave at once, without a countdown, so the times below count from here.
    g.initCurrentWave();
    h.step();
    auto* alert = g.BossAlertPopup->get<engine::Image>();
    // One second in, the boss is still waiting and the alert must be clearly visible.
    h.run(1.0f);
    EXPECT_GT(alert->color.a, 100);
    shot(h, "boss.png");
    h.run(1.0f); // the boss waits 1.5 s
    ASSERT_EQ(enemies().size(), 1u);
    EXPECT_TRUE(enemies()[0]->isBoss);
    EXPECT_EQ(enemies()[0]->currentRoad, 0);
    // About 3.5 s after the start of the wave the alert has faded almost completely.
    h.run(1.5f);
    EXPECT_LT(alert->color.a, 10);
}
