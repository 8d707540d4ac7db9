#pragma once
// The central object of the game: it holds the save record for the whole run and runs one
// attempt at a level from its start to a win or a loss - the level gold, the score, the
// kills and escapes, the banner, the end-of-wave check, the star rating and payout, the
// unlocking of the next level - together with the wave spawner, the screens around a level
// (ChangePanel), pause, double speed and the tutorial question. One per scene, reached
// through Singleton: GameManager::Instance().
//
// Game time is the engine's time scale: 1 normal, 2 double speed, 0 paused. Every wait of
// the spawner and the countdown runs on scaled time, so pausing holds all of it.
//
// Scene set-up (content/scenes/main.json): the object "GameManager" carries GameManager,
// CountdownController, TowerManager and SpellManager; every scene reference below is a path
// of object names ("Canvas/MainMenu"); `enemies` lists the enemy templates by enemy id.

#include "engine/animation/TweenSequence.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Saturating.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameStatus.h"
#include "game/PlayerData.h"
#include "game/PlayerDataStore.h"
#include "game/singleton/Singleton.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Enemy;
class EnemyDefense;

class GameManager : public Singleton<GameManager> {
public:
    // ---- Tuning -----------------------------------------------------------------------------
    /// Boss warning: fade in over this many seconds (out-quint), then out.
    static constexpr float kBossAlertFadeIn = 2.0f;
    static constexpr float kBossAlertFadeOut = 1.0f;
    /// Pulse of the main menu's play button: waits, then scales to this over the time, yoyo.
    static constexpr float kPlayPulseDelay = 1.0f;
    static constexpr float kPlayPulseScale = 0.6f;
    static constexpr float kPlayPulseSeconds = 0.5f;
    /// Pulse of the upgrade-menu icon of the level list.
    static constexpr float kUpgradePulseScale = 1.1f;
    static constexpr float kUpgradePulseSeconds = 0.7f;
    /// Tint of a pause or double-speed control that is on (0..255), and off.
    static constexpr engine::Color kControlOnTint{150, 0, 0, 255};
    static constexpr engine::Color kControlOffTint{255, 255, 255, 255};
    /// Star images of the win popup.
    static constexpr const char* kStarEarnedSprite = "art/ui/complete_star.svg";
    static constexpr const char* kStarNotEarnedSprite = "art/ui/complete_star_bg.svg";
    static constexpr engine::Color kStarEarnedTint{255, 255, 255, 255};
    static constexpr engine::Color kStarNotEarnedTint{51, 46, 39, 255};
    /// Names of scene objects and buttons the flow finds by name.
    static constexpr const char* kPlayButtonName = "Button_Play";
    static constexpr const char* kUpgradeIconName = "MenuUpgrades";
    static constexpr const char* kPauseButtonName = "btnIconControlPause";
    static constexpr const char* kSettingsButtonName = "btnIconControlSetting";
    static constexpr const char* kDoubleSpeedButtonName = "btnIconControl2X";
    static constexpr const char* kGoldWonLabelName = "GoldLabelNumber";
    /// Daily reward: gold paid for a watched video, the stored end of the period, and the
    /// reward button's objects below LeveListPage (its badge and icon are its children).
    static constexpr int kVideoRewardGold = 60;
    static constexpr const char* kRewardTimeKey = "openedRewardTimeFinal";
    static constexpr const char* kRewardButtonName = "MenuVideoReward";
    static constexpr const char* kRewardBadgeName = "notification";
    static constexpr const char* kRewardIconName = "MenuIcon";
    /// Opacity of the reward button's icon while the player waits, and when ready.
    static constexpr float kRewardIconWaitingAlpha = 0.2f;
    static constexpr float kRewardIconReadyAlpha = 1.0f;

    // ---- Scene references (content) -----------------------------------------------------------
    std::vector<engine::TemplateRef> enemies;               ///< enemy templates by enemy id (0..14)
    std::vector<engine::Handle<engine::GameObject>> levels; ///< "World<w>Level<l>" objects
    engine::Handle<engine::GameObject> LevelCompletedPopup; ///< stars tagged "Stars", "ButtonGreen"
    engine::Handle<engine::GameObject> LevelLosePopup;      ///< "Popup/ScoreLabel/Number"
    engine::Handle<engine::GameObject> MainMenu;
    engine::Handle<engine::GameObject> LeveListPage; ///< its child "Stage" is the level map
    engine::Handle<engine::GameObject> LoadPanel;    ///< loading overlay
    engine::Handle<engine::GameObject> StartBanner;  ///< the in-level banner
    engine::Handle<engine::GameObject> SpellItensUI; ///< in-level spell controls
    engine::Handle<engine::GameObject> TutorialPopup;
    engine::Handle<engine::GameObject> Tutorial;
    engine::Handle<engine::GameObject> SettingsPopup;  ///< "Popup/Content/ButtonBrownReset"
    engine::Handle<engine::GameObject> UpgradePanel;   ///< carries the upgrade shop
    engine::Handle<engine::GameObject> BossAlertPopup; ///< boss warning, with an Image
    engine::Handle<engine::Image> BtnPlay;             ///< image of the pause control
    engine::Handle<engine::Image> BtnDoubleSpeed;      ///< image of the double-speed control
    engine::Handle<engine::Text> nextWaveBtnLabel;
    engine::Handle<engine::Text> waveLabel;
    engine::Handle<engine::Text> escapedLabel;
    engine::Handle<engine::Text> totalMoneyLabel; ///< level gold
    engine::Handle<engine::Text> totalGoldLabel;  ///< persistent gold (main menu)
    engine::Handle<engine::Text> totalGoldLabelUpgradePanel;
    engine::Handle<engine::Text> totalGoldLabelLevelPanel;
    engine::Handle<engine::Text> versionLabel;
    engine::Handle<engine::Text> rewardVideoTimeText; ///< time left, on the reward button
    bool generateJsonGame = false; ///< run the save generator when the game starts
    bool testMode = false;         ///< the generator makes a test record

    // ---- Run-time state -------------------------------------------------------------------------
    engine::Handle<engine::GameObject> LevelSelected; ///< level object shown; none before a start
    std::vector<engine::Handle<Enemy>> EnemyList;     ///< live enemies, registration order
    int seqIdGenerator = 0;                           ///< next enemy identity; never reset
    int seqIdFase = 0;                                ///< raised at every level start
    double seqIdProjectile = 0;                       ///< towers number their projectiles with it
    int numWins = 0;                                  ///< levels won since the last interstitial
    float TimeScaleAux = 1.0f;                        ///< time scale to return to when resumed
    bool canCallReward = false;                ///< a daily reward may be claimed (not stored)
    bool notificationIntentDataRead = false;   ///< an opening by the reminder was handled
    engine::TweenSequence GearSeqButonUpgrade; ///< pulse of "MenuUpgrades", made once
    engine::TweenSequence PlayButtonPulse;     ///< pulse of "Button_Play"

    GameManager();
    ~GameManager() override;

    // ---- Save record ---------------------------------------------------------------------------
    ::PlayerData& PlayerData();
    void setPlayerData(::PlayerData data);
    PlayerDataStore& store() { return *store_; }
    void LoadPLayerData();
    void SavePlayerData();
    int TotalPlayerDataMoney() const;
    void setTotalPlayerDataMoney(int amount);
    void addPlayerMoney(int amount);
    void subtractPlayerMoney(int amount);
    /// The three persistent-gold labels show PlayerData().TotalMoney.
    void ReloadGoldValues();
    int TotalPlayerScore() const;
    void setTotalPlayerScore(int score);

    // ---- Counters of the attempt (none saves) --------------------------------------------------
    /// The level being played: the very record inside the save record.
    Level& LevelNow() { return *levelNow_; }
    int TotalLevelDataMoney() const { return totalLevelDataMoney; }
    /// Stores the level gold and shows "$ <amount>" on the level-gold label.
    void setTotalLevelDataMoney(int amount);
    void addMoney(int amount) {
        setTotalLevelDataMoney(engine::saturatingAdd(totalLevelDataMoney, amount));
    }
    void subtractMoney(int amount) {
        setTotalLevelDataMoney(engine::saturatingSub(totalLevelDataMoney, amount));
    }
    int TotalEscaped() const { return levelNow_->TotalEscaped; }
    void setTotalEscaped(int n) { levelNow_->TotalEscaped = n; }
    int TotalKilled() const { return levelNow_->TotalKilled; }
    void setTotalKilled(int n) { levelNow_->TotalKilled = n; }
    int TotalLevelScore() const { return levelNow_->TotalScoreLevel; }
    void setTotalLevelScore(int n) { levelNow_->TotalScoreLevel = n; }
    void addToLevelScore(int amount) {
        levelNow_->TotalScoreLevel = engine::saturatingAdd(levelNow_->TotalScoreLevel, amount);
    }
    void addTotalScore(int amount) {
        levelNow_->TotalScoreLevel = engine::saturatingAdd(levelNow_->TotalScoreLevel, amount);
    }
    GameStatus CurrentState() const { return currentState; }
    int WaveNumber() const { return waveNumber; }
    void setWaveNumber(int n) { waveNumber = n; }

    // ---- Level flow ----------------------------------------------------------------------------
    /// Starts level PlayerData().IdLevelOpened of world IdWorldOpened.
    void initLevel();
    void initLabel();
    /// The end-of-wave check, after every removed enemy.
    void isWaveOver();
    void setCurrentGameState();
    /// Updates the banner for the state (a win finishes the level here).
    void showMenu();
    void WinLevel();
    /// Stars of the current attempt: 3 with no escape, 2 with up to 5, else 1.
    int CalcTotalStarts() const;
    void YellowStar(engine::GameObject& star);
    void BrownStar(engine::GameObject& star);
    void ResetOrLose();
    void BackInitialState();
    void RestartLevel();
    void MenuLevel();
    void GoHome();
    void nextLevel();
    void ButtonPlayClick();
    void ButtonPlayClickRequestCompleted();
    void AddNumTryGameVerifyAdmob();
    static std::string LeadingZero(int n);

    // ---- Daily reward --------------------------------------------------------------------------
    bool CanCallReward() const { return canCallReward; }
    bool NotificationIntentDataRead() const { return notificationIntentDataRead; }
    /// The reward button: shows the rewarded video while a reward may be claimed; otherwise
    /// does nothing.
    void CallVideoReward();
    /// Pays the reward (the video's reward handler calls it): 60 gold, the period to the end
    /// of today stored, the reminder scheduled for then, the record saved.
    void getVideoReward();

    // ---- Wave spawner --------------------------------------------------------------------------
    void initCurrentWave();
    engine::Routine TimeWaitStartSpawn(float delay, Wave* wave);
    engine::Routine spawn(Wave* wave);
    void AdjustWareSettings();
    void RegisterEnemy(Enemy* enemy);
    void UnRegister(Enemy* enemy);
    void DestroyAllEnemies();
    /// Whether the template of enemy id `idEnemy` is a boss.
    bool isBossTemplate(int idEnemy) const;

    // ---- Object services -----------------------------------------------------------------------
    engine::GameObject* InstantiateObject(const engine::TemplateRef& t, engine::Vec3 position);
    engine::GameObject* InstantiateObject(const engine::GameObject& original);
    /// A new copy of the object of a projectile component; returns the copy's component.
    template <class P> P* InstantiateProjectile(const P& original) {
        engine::GameObject* copy = InstantiateObject(original.gameObject());
        return copy ? copy->template get<P>() : nullptr;
    }
    void DestroyObject(engine::GameObject* obj);
    /// Destroys that component only.
    void DestroyObject(engine::Component* component);
    /// `root` and its active descendants tagged `tag`, parent before children.
    std::vector<engine::GameObject*> FindObjectsInChilds(std::string_view tag,
                                                         engine::GameObject* root) const;
    /// The same below the child `roadNow` of the level being played.
    std::vector<engine::GameObject*> FindObjectsInChildsLevelNow(std::string_view tag,
                                                                 std::string_view roadNow) const;
    /// The level object named "World<w>Level<l>" among `levels`, or nullptr.
    engine::GameObject* findLevelObject(int world, int level) const;
    /// The first object of the scene with this name, depth first, inactive ones included.
    static engine::GameObject* FindByName(std::string_view name);

    // ---- Panels, pause and speed ---------------------------------------------------------------
    void ChangePanel(int panel);
    void SaveCloseOpenSettingsPopup(bool openPop) { SaveCloseOpenSettingsPopup(openPop, false); }
    void SaveCloseOpenSettingsPopupRestart(bool openPop) {
        SaveCloseOpenSettingsPopup(openPop, true);
    }
    void SaveCloseOpenSettingsPopup(bool openPop, bool enableRestart);
    void PauseResumeGame();
    void DoubleSpeed(bool backToDefault);
    void SaveCloseOpenTutorialPopup(bool skip);
    void OpenCloseTutorial(bool open);
    void SaveSkipTutorialPrefs();
    void OpenCloseUpgradePanel(bool open);
    /// Plays the click clip once on the effects channel.
    void playClick();

    // ---- Hooks ---------------------------------------------------------------------------------
    /// When created: loads the save record, fills the labels.
    void Awake() override;
    /// When the scene starts: menu music, pulse of the play button, boss warning hidden.
    void Start() override;
    /// Every frame: the back key quits on the main menu; an opening by the reminder shows the
    /// level list once; the daily reward's period is checked and its button updated.
    void Update() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t);

private:
    static constexpr std::uint64_t kNeverSwept = ~std::uint64_t(0);
    /// The scene's frees() when EnemyList was last cleared of ended handles.
    std::uint64_t enemyListSweptAt_ = kNeverSwept;
    /// The daily reward's share of the frame (see Update).
    void updateDailyReward();
    /// Shows the reward button as ready (badge, full icon, no time) or waiting.
    void showRewardButton(bool ready, const std::string& timeLeft);
    void setBossAlertAlpha(float alpha);
    /// Sets the opacity of the boss warning picture and its caption (0..1).
    void applyBossAlertAlpha(float alpha);
    void showBossAlert();
    void stopSpawnRoutines();
    void lose();
    void setLabel(const engine::Handle<engine::Text>& label, const std::string& text);
    void setActive(const engine::Handle<engine::GameObject>& o, bool on);
    void hideSpells();
    std::string waveLabelText() const;
    std::string escapedLabelText(bool withMaxPass) const;
    // Button-bound forms taking an int.
    void changePanelFromContent(int panel) { ChangePanel(panel); }
    void doubleSpeedFromContent(int backToDefault) { DoubleSpeed(backToDefault != 0); }
    void settingsFromContent(int open) { SaveCloseOpenSettingsPopup(open != 0); }
    void settingsRestartFromContent(int open) { SaveCloseOpenSettingsPopupRestart(open != 0); }
    void tutorialPopupFromContent(int skip) { SaveCloseOpenTutorialPopup(skip != 0); }
    void tutorialFromContent(int open) { OpenCloseTutorial(open != 0); }
    void upgradePanelFromContent(int open) { OpenCloseUpgradePanel(open != 0); }

    GameStatus currentState = GameStatus::locked;
    int waveNumber = 0;
    int totalLevelDataMoney = 0;
    Level emptyLevel_;
    Level* levelNow_ = &emptyLevel_;
    std::unique_ptr<PlayerDataStore> store_;
    std::vector<engine::RoutineId> spawnRoutines_;
    engine::TweenSequence bossAlertTween_;
};

template <class T> void GameManager::reflect(engine::TypeBuilder<T>& t) {
    t.field("enemies", &GameManager::enemies)
        .field("levels", &GameManager::levels)
        .field("LevelCompletedPopup", &GameManager::LevelCompletedPopup)
        .field("LevelLosePopup", &GameManager::LevelLosePopup)
        .field("MainMenu", &GameManager::MainMenu)
        .field("LeveListPage", &GameManager::LeveListPage)
        .field("LoadPanel", &GameManager::LoadPanel)
        .field("StartBanner", &GameManager::StartBanner)
        .field("SpellItensUI", &GameManager::SpellItensUI)
        .field("TutorialPopup", &GameManager::TutorialPopup)
        .field("Tutorial", &GameManager::Tutorial)
        .field("SettingsPopup", &GameManager::SettingsPopup)
        .field("UpgradePanel", &GameManager::UpgradePanel)
        .field("BossAlertPopup", &GameManager::BossAlertPopup)
        .field("BtnPlay", &GameManager::BtnPlay)
        .field("BtnDoubleSpeed", &GameManager::BtnDoubleSpeed)
        .field("nextWaveBtnLabel", &GameManager::nextWaveBtnLabel)
        .field("waveLabel", &GameManager::waveLabel)
        .field("escapedLabel", &GameManager::escapedLabel)
        .field("totalMoneyLabel", &GameManager::totalMoneyLabel)
        .field("totalGoldLabel", &GameManager::totalGoldLabel)
        .field("totalGoldLabelUpgradePanel", &GameManager::totalGoldLabelUpgradePanel)
        .field("totalGoldLabelLevelPanel", &GameManager::totalGoldLabelLevelPanel)
        .field("versionLabel", &GameManager::versionLabel)
        .field("rewardVideoTimeText", &GameManager::rewardVideoTimeText)
        .field("generateJsonGame", &GameManager::generateJsonGame)
        .field("testMode", &GameManager::testMode);
    t.method("ChangePanel", &GameManager::changePanelFromContent)
        .method("ButtonPlayClick", &GameManager::ButtonPlayClick)
        .method("RestartLevel", &GameManager::RestartLevel)
        .method("MenuLevel", &GameManager::MenuLevel)
        .method("GoHome", &GameManager::GoHome)
        .method("nextLevel", &GameManager::nextLevel)
        .method("initLevel", &GameManager::initLevel)
        .method("PauseResumeGame", &GameManager::PauseResumeGame)
        .method("DoubleSpeed", &GameManager::doubleSpeedFromContent)
        .method("SaveCloseOpenSettingsPopup", &GameManager::settingsFromContent)
        .method("SaveCloseOpenSettingsPopupRestart", &GameManager::settingsRestartFromContent)
        .method("SaveCloseOpenTutorialPopup", &GameManager::tutorialPopupFromContent)
        .method("OpenCloseTutorial", &GameManager::tutorialFromContent)
        .method("SaveSkipTutorialPrefs", &GameManager::SaveSkipTutorialPrefs)
        .method("OpenCloseUpgradePanel", &GameManager::upgradePanelFromContent)
        .method("playClick", &GameManager::playClick)
        .method("CallVideoReward", &GameManager::CallVideoReward);
}
