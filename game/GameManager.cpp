/*
 * Drives a level attempt from its start to a win or loss, with the panels, labels and game speed
 * around it. initLevel picks the level and starts a countdown, which calls initCurrentWave to run
 * one spawn routine per road. Each UnRegister leads to isWaveOver, which moves on to the next wave
 * or ends the attempt. levelNow_ points into the save record owned by store_, so replacing the
 * record must reset it. seqIdFase and spawnRoutines_ keep routines of an earlier attempt from
 * placing enemies. Awake builds store_ and has to run before the methods that use it.
 */
#include "game/GameManager.h"

#include "actors/Enemy.h"
#include "actors/EnemyDefense.h"
#include "actors/WayPoint.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/Saturating.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/CountdownController.h"
#include "game/NotificationManager.h"
#include "game/RewardPeriod.h"
#include "screens/I18n.h"
#include "services/AchievementIds.h"
#include "services/AdmobManager.h"
#include "services/AnalyticsManager.h"
#include "services/SocialManager.h"
#include "services/SoundManager.h"
#include "services/notifications/NotificationService.h"
#include "services/social/LeaderboardRow.h"
#include "spells/SpellManager.h"
#include "towers/TowerManager.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include <spdlog/spdlog.h>

namespace {

// ---- Texts and names the flow relies on ------------------------------------------------------
constexpr const char* kWaveKey = "startbanner.wave";
constexpr const char* kEscapedKey = "startbanner.escaped";
// These names are looked up as text at run time: a rename in the scene still compiles and shows up
// only as an object, button or method that is not found.
constexpr const char* kStageName = "Stage";
constexpr const char* kReloadLevelsMethod = "ReloadLevels";
constexpr const char* kUpgradeTabMethod = "changeUpgradeTab";
constexpr const char* kButtonGreenName = "ButtonGreen";
constexpr const char* kLoseScorePath = "Popup/ScoreLabel/Number";
constexpr const char* kRestartButtonPath = "Popup/Content/ButtonBrownReset";
constexpr const char* kStarsTag = "Stars";
// A build site carries one of these two tags at a time; initLevel turns the full ones back into
// free ones.
constexpr const char* kBuildSiteTag = "BuildSite";
constexpr const char* kBuildSiteFullTag = "BuildSiteFull";
constexpr const char* kRespawnTag = "Respawn";
constexpr const char* kBossRoadName = "BossRoad";
// Also the number of columns of the star pattern in WinLevel, so the two change together.
constexpr int kStarImages = 3;

/// A number as the version label writes it: shortest decimal form, "." as separator.
std::string versionNumber(double v) {
    // Default stream formatting keeps up to six significant digits and drops trailing zeros: 1.50
    // gives "1.5" and 2.0 gives "2".
    std::ostringstream out;
    out << v;
    std::string s = out.str();
    // The stream takes the global locale, which may write a decimal comma.
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

/// Every object tagged `tag` at or below `root`, inactive ones included, in hierarchy order.
void collectTaggedAll(engine::GameObject& root, std::string_view tag,
                      std::vector<engine::GameObject*>& out) {
    // An object that is no longer live is skipped together with everything below it.
    if (!root.isLive())
        return;
    if (root.tag == tag)
        out.push_back(&root);
    for (const auto& child : root.children())
        collectTaggedAll(*child, tag, out);
}

// Searches depth first, a parent before its children, so of several objects with the same name the
// first in hierarchy order wins. Inactive objects are found too.
engine::GameObject* findByNameBelow(engine::GameObject& o, std::string_view name) {
    if (!o.isLive())
        return nullptr;
    if (o.name == name)
        return &o;
    for (const auto& child : o.children())
        if (engine::GameObject* found = findByNameBelow(*child, name))
            return found;
    return nullptr;
}

// Throws where CountdownController only logs, so a loop over several controls stops at the first
// missing one. SaveCloseOpenSettingsPopup catches the exception and carries on.
void setButtonInteractable(const char* name, bool on) {
    engine::GameObject* o = GameManager::FindByName(name);
    engine::Button* button = o ? o->get<engine::Button>() : nullptr;
    if (!button)
        throw std::runtime_error(std::string("no button named '") + name +
                                 "' in the scene; add it to the in-level controls");
    button->setInteractable(on);
}

// Can return null, so callers test the result before they play or stop anything.
SoundManager* sound() {
    return SoundManager::Instance();
}

} // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// ---- Save record -------------------------------------------------------------------------------

::PlayerData& GameManager::PlayerData() {
    // Needs store_, so it is valid only after Awake. The reference is to the live record: callers
    // edit it in place and call SavePlayerData when the change is to be kept.
    return store_->playerData();
}

void GameManager::setPlayerData(::PlayerData data) {
    store_->setPlayerData(std::move(data));
    // levelNow_ may point into the record just replaced. The empty level stands in until initLevel
    // picks a real one, so code that reads levelNow_ never needs a null test.
    levelNow_ = &emptyLevel_;
}

void GameManager::LoadPLayerData() {
    store_->LoadPLayerData();
    // A load can replace the level lists as well, so the old pointer is dropped here for the same
    // reason.
    levelNow_ = &emptyLevel_;
}

void GameManager::SavePlayerData() {
    store_->SavePlayerData();
}

int GameManager::TotalPlayerDataMoney() const {
    return store_->TotalPlayerDataMoney();
}

void GameManager::setTotalPlayerDataMoney(int amount) {
    store_->setTotalPlayerDataMoney(amount);
}

void GameManager::addPlayerMoney(int amount) {
    store_->addPlayerMoney(amount);
}

void GameManager::subtractPlayerMoney(int amount) {
    store_->subtractPlayerMoney(amount);
}

void GameManager::ReloadGoldValues() {
    const std::string gold = store_->goldText();
    setLabel(totalGoldLabel, gold);
    setLabel(totalGoldLabelUpgradePanel, gold);
    setLabel(totalGoldLabelLevelPanel, gold);
}

int GameManager::TotalPlayerScore() const {
    return store_->TotalPlayerScore();
}

void GameManager::setTotalPlayerScore(int score) {
    store_->setTotalPlayerScore(score);
}

// ---- Counters ----------------------------------------------------------------------------------

void GameManager::setTotalLevelDataMoney(int amount) {
    // The amount and its label change together; assigning the field directly would leave the old
    // amount on the screen.
    totalLevelDataMoney = amount;
    setLabel(totalMoneyLabel, "$ " + std::to_string(amount));
}

// ---- Hooks -------------------------------------------------------------------------------------

void GameManager::Awake() {
    // The infos are built in the order of `enemies`, so the position in the list is the enemy id
    // that the level tables use.
    std::vector<EnemyTemplateInfo> infos;
    for (std::size_t id = 0; id < enemies.size(); ++id) {
        EnemyTemplateInfo info;
        info.path = enemies[id].path();
        info.isBoss = isBossTemplate(int(id));
        infos.push_back(std::move(info));
    }
    engine::Engine& engine = engine::Engine::current();
    store_ =
        std::make_unique<PlayerDataStore>(engine.settings(), engine.resources(), std::move(infos));
    // The options and the callback below are in place before LoadPLayerData, so the first load
    // already runs with them.
    store_->generateJsonGame = generateJsonGame;
    store_->testMode = testMode;
    store_->onTotalMoneyChanged = [this](int amount) {
        setLabel(totalGoldLabel, std::to_string(amount));
    };
    LoadPLayerData();
    initLabel();
}

void GameManager::Start() {
    if (SoundManager* s = sound())
        s->PlayMusic(s->LoopGame());
    if (engine::GameObject* play = FindByName(kPlayButtonName)) {
        PlayButtonPulse = engine::Engine::current().animation().tweens().start(*play);
        PlayButtonPulse.scaleTo(kPlayPulseScale, kPlayPulseSeconds)
            .delay(kPlayPulseDelay)
            .loopYoyo();
    }
    setBossAlertAlpha(0.0f);
    notificationIntentDataRead = false;
    if (AdmobManager* ads = AdmobManager::instance())
        ads->SetVideoRewardReceiver(*this, [this] { getVideoReward(); });
    // The local leaderboard shows the player's own score of every level played so far.
    SocialManager::SetLeaderboardSource([] {
        std::vector<LeaderboardRow> rows;
        // Looks up the manager on each call instead of capturing this, so the source gives an
        // empty list, not a dangling pointer, when no manager exists.
        if (GameManager* gm = GameManager::Instance())
            for (const World& world : gm->PlayerData().GameWorlds.ListWorlds)
                for (const Level& level : world.ListLevels)
                    if (level.TotalScoreLevel > 0 || level.maxStars > 0)
                        rows.push_back({level.Id, long(level.TotalScoreLevel)});
        return rows;
    });
}

void GameManager::Update() {
    // The Back key quits only while the main menu is on screen; on the other panels this method
    // ignores it.
    if (engine::Engine::current().input().keyDown(engine::Key::Back) && MainMenu.exists() &&
        MainMenu->activeInHierarchy())
        engine::Engine::current().quit();
    updateDailyReward();
}

// ---- Daily reward ------------------------------------------------------------------------------

void GameManager::CallVideoReward() {
    // updateDailyReward sets this flag again every frame from the stored period, so a tap during a
    // running period does nothing.
    if (!canCallReward)
        return;
    if (AdmobManager* ads = AdmobManager::instance())
        ads->ShowRewardVideo();
}

void GameManager::getVideoReward() {
    ::PlayerData& data = PlayerData();
    spdlog::info("Total: {}", data.TotalMoney);
    // The gold goes into the record directly and not through addPlayerMoney, hence the saturating
    // add here and the label refresh after it. A total near the limit of int stays at the limit
    // and does not wrap to a negative one.
    data.TotalMoney = engine::saturatingAdd(data.TotalMoney, kVideoRewardGold);
    ReloadGoldValues();
    const engine::LocalDateTime end = RewardPeriod::EndOfPeriod(engine::LocalClock::now());
    // This stored end is what locks the reward: updateDailyReward reads it back on the next frame
    // and shows the time left.
    engine::Engine::current().settings().setString(kRewardTimeKey, end.ticksText());
    // A reminder that cannot be scheduled is only logged, so the player keeps the gold and the
    // save below still happens.
    try {
        if (NotificationManager* notifications = NotificationManager::Instance())
            notifications->createRewardNotification(end);
    } catch (const std::exception& e) {
        spdlog::error("GameManager: scheduling the daily-reward reminder failed: {}", e.what());
    }
    // Closes the gate at once, without waiting for the next Update to read the stored period.
    canCallReward = false;
    SavePlayerData();
}

void GameManager::updateDailyReward() {
    try {
        // Asked every frame until it answers yes or fails once. A yes means the player came in
        // through a notification and is taken to the level list, panel 1; the flag is set first,
        // so this happens a single time.
        if (!notificationIntentDataRead && NotificationService::current().openedBy()) {
            notificationIntentDataRead = true;
            ChangePanel(1);
        }
    } catch (const std::exception& e) {
        notificationIntentDataRead = true; // asked once; the game goes on
        spdlog::error("GameManager: asking the notification service what opened the game "
                      "failed: {}",
                      e.what());
    }
    engine::Settings& settings = engine::Engine::current().settings();
    // No stored end means that no period is running, so the reward is ready and there is no time
    // to show.
    if (!settings.has(kRewardTimeKey)) {
        canCallReward = true;
        showRewardButton(true, "");
        return;
    }
    const std::string stored = settings.getString(kRewardTimeKey);
    const RewardPeriod period = RewardPeriod::Read(stored, engine::LocalClock::now());
    switch (period.verdict) {
    case RewardPeriod::Verdict::unreadable:
        spdlog::warn("GameManager: the stored \"{}\" in '{}' is not a tick count ('{}'); it is "
                     "forgotten and the daily reward is ready.",
                     kRewardTimeKey, settings.file().string(), stored);
        // An unreadable value is then handled like an ended period: the key is removed, so the
        // warning is not repeated on the next frame.
        [[fallthrough]];
    case RewardPeriod::Verdict::ended:
        // The button shows ready from the next frame, when the key is gone.
        canCallReward = true;
        settings.remove(kRewardTimeKey);
        return;
    case RewardPeriod::Verdict::tooFar:
        spdlog::warn("GameManager: the daily reward's period in '{}' ends more than a day from "
                     "now ({}); the clock was moved back. The period now ends tonight, {}.",
                     settings.file().string(), stored, period.end.text());
        // The corrected end replaces the stored one, so later frames work from it and not from the
        // distant one.
        settings.setString(kRewardTimeKey, period.end.ticksText());
        break;
    case RewardPeriod::Verdict::waiting:
        break;
    }
    canCallReward = false; // a period runs, however it came to be stored
    showRewardButton(false, period.LeftText());
}

// Runs every frame through updateDailyReward, so the badge and the text are touched only when they
// differ from what is wanted. A scene that lacks the page, the button or one of its parts is
// accepted silently.
void GameManager::showRewardButton(bool ready, const std::string& timeLeft) {
    if (!LeveListPage.exists())
        return;
    engine::GameObject* button = LeveListPage->find(kRewardButtonName);
    if (!button)
        return;
    if (engine::GameObject* badge = button->find(kRewardBadgeName))
        if (badge->activeSelf() != ready)
            badge->setActive(ready);
    if (engine::GameObject* icon = button->find(kRewardIconName))
        if (auto* image = icon->get<engine::Image>())
            image->color.setOpacity(ready ? kRewardIconReadyAlpha : kRewardIconWaitingAlpha);
    if (rewardVideoTimeText.exists() && rewardVideoTimeText->text != timeLeft)
        rewardVideoTimeText->setText(timeLeft);
}

// ---- Level flow --------------------------------------------------------------------------------

void GameManager::initLabel() {
    // With a current version of 1.5 and a record version of 1 the label reads "V: 1.5-1".
    setLabel(versionLabel, "V: " + versionNumber(store_->currentVersion) + "-" +
                               versionNumber(PlayerData().GameVersion));
    ReloadGoldValues();
}

void GameManager::initLevel() {
    ::PlayerData& data = PlayerData();
    // 1-2. Analytics, and an interstitial after a win.
    try {
        // Reporting is optional: an exception from it is logged and the level starts all the same.
        AnalyticsManager::OpenLevelU(data.IdLevelOpened);
        AnalyticsManager::OpenLevelF(data.IdLevelOpened);
    } catch (const std::exception& e) {
        spdlog::error("GameManager: reporting the start of level {} failed: {}", data.IdLevelOpened,
                      e.what());
    }
    // WinLevel raises this count. It is cleared before the ad is asked for, so an ad that fails is
    // not tried again at the next level start.
    if (numWins > 0) {
        numWins = 0;
        try {
            if (AdmobManager* ads = AdmobManager::instance())
                ads->ShowPopUp();
            AnalyticsManager::CallAdMobU(data.IdLevelOpened);
            AnalyticsManager::CallAdMobF(data.IdLevelOpened);
        } catch (const std::exception& e) {
            spdlog::error("GameManager: the interstitial before level {} failed: {}",
                          data.IdLevelOpened, e.what());
        }
    }
    // 3-5. The level record and its object.
    setActive(LevelSelected, false);
    // Both ids are used as list positions, and at() throws when one is outside the record. The
    // pointer leads into the record's own vectors, so levels must not be added or removed while an
    // attempt uses it.
    levelNow_ = &data.GameWorlds.ListWorlds.at(std::size_t(data.IdWorldOpened))
                     .ListLevels.at(std::size_t(data.IdLevelOpened));
    LevelSelected = findLevelObject(data.IdWorldOpened, data.IdLevelOpened);
    if (!LevelSelected.exists())
        spdlog::error("GameManager: no level object 'World{}Level{}' in GameManager.levels; add "
                      "the level's template to the main scene",
                      data.IdWorldOpened, data.IdLevelOpened);
    setActive(LevelSelected, true);
    // 6. A new attempt: routines of earlier attempts stop at their next wait.
    ++seqIdFase;
    // This also empties spawnRoutines_, so from here on the list holds only routines of the new
    // attempt.
    stopSpawnRoutines();
    // 7. Every build site of the level is free again.
    if (LevelSelected.exists())
        for (engine::GameObject* site : FindObjectsInChilds(kBuildSiteFullTag, LevelSelected.get()))
            site->tag = kBuildSiteTag;
    // 8-9.
    if (LevelCompletedPopup.exists())
        if (engine::GameObject* green = LevelCompletedPopup->find(kButtonGreenName))
            green->setActive(true);
    if (TowerManager* towers = TowerManager::Instance())
        towers->InitTowers();
    // 10. A level start never finishes or rates the new level: a win or loss left over from
    // the previous attempt (the level list reached through MenuLevel) counts as locked.
    if (currentState == GameStatus::win || currentState == GameStatus::gameover)
        currentState = GameStatus::locked;
    // Has to follow the check above: with win still set, showMenu would run WinLevel and pay stars
    // for a level nobody has played yet.
    showMenu();
    // 11-14.
    setLabel(waveLabel, waveLabelText());
    if (SoundManager* s = sound())
        s->PlayMusic(s->GameMusic());
    AdjustWareSettings();
    setActive(LoadPanel, false);
    // The level's scenery, towers' sites and HUD are many new pictures: they are made over
    // the next few frames, none of them long, while the screen still shows the level map,
    // and the level is first shown whole.
    engine::Renderer& renderer = engine::Engine::current().renderer();
    renderer.holdUntilReady();
    // The build and upgrade menus' pictures are made during the countdown, a few a frame,
    // so that the first tap on a build site opens its menu without a long frame.
    if (TowerManager* towers = TowerManager::Instance()) {
        std::vector<std::string> pictures;
        for (const auto* menu : {&towers->listTowersOptions, &towers->listUpShellMenu})
            if (const engine::GameObject* root = menu->get()) {
                for (const engine::SpriteRenderer* r :
                     root->getAllInChildren<engine::SpriteRenderer>(true))
                    pictures.push_back(r->sprite);
                for (const engine::Image* image : root->getAllInChildren<engine::Image>(true))
                    pictures.push_back(image->sprite);
            }
        renderer.prepare(pictures);
    }
    // 15. Countdown, or the tutorial question the first time.
    engine::Settings& settings = engine::Engine::current().settings();
    // A missing key and a stored 0 both lead to the tutorial question. The countdown is then
    // started by SaveSkipTutorialPrefs or by closing the tutorial in OpenCloseTutorial.
    if (settings.has(PlayerDataStore::kSkipTutorialKey) &&
        settings.getInt(PlayerDataStore::kSkipTutorialKey) != 0) {
        if (CountdownController* countdown = CountdownController::Instance())
            countdown->init();
    } else {
        setActive(TutorialPopup, true);
    }
    // 16.
    DoubleSpeed(true);
}

// Decides after each removed enemy whether the wave or the whole attempt has ended. A wave is over
// when every road has placed all its entries and no registered enemy is left.
void GameManager::isWaveOver() {
    setLabel(escapedLabel, escapedLabelText(false));
    bool waveOver = true;
    for (const Road& road : levelNow_->ListRoads) {
        // A road whose wave index is outside its list has nothing to place and does not hold the
        // wave open.
        if (road.currentWave < 0 || std::size_t(road.currentWave) >= road.ListWaves.size())
            continue;
        const Wave& wave = road.ListWaves[std::size_t(road.currentWave)];
        // currentSpawnEnemy counts the entries already placed: with 3 of 5 placed the wave stays
        // open, even if the field is empty at this moment.
        if (wave.currentSpawnEnemy < int(wave.ListSpawnEnemy.size()))
            waveOver = false;
    }
    // A registered enemy's handle ends only when the scene frees it: the list needs no walk
    // (thousands, after every removed enemy) while nothing was freed since the last one.
    const engine::Scene* own = gameObject().scene();
    if (!own || own->frees() != enemyListSweptAt_) {
        std::erase_if(EnemyList, [](const engine::Handle<Enemy>& e) { return !e.exists(); });
        // Without a scene there is no count to compare with, so the mark is reset and the next
        // call sweeps again.
        enemyListSweptAt_ = own ? own->frees() : kNeverSwept;
    }
    if (!EnemyList.empty())
        waveOver = false;
    // Only an attempt in play decides; a finished one ignores late removals.
    if (currentState != GameStatus::play && currentState != GameStatus::next)
        return;
    // The escape limit is tested alongside the end of the wave: with MaxEnemyPass 10, the tenth
    // escape ends the attempt while enemies are still walking.
    if (waveOver || TotalEscaped() >= levelNow_->MaxEnemyPass) {
        try {
            // The state has to be settled first, because showMenu acts on it and runs the whole
            // win sequence when it is win.
            setCurrentGameState();
            showMenu();
        } catch (const std::exception& e) {
            spdlog::error("GameManager: the end-of-wave check of wave {} failed: {}",
                          waveNumber + 1, e.what());
        }
    }
}

// Chooses between loss, unplayed first wave, next wave and win. The order of the tests matters: an
// enemy that empties the last wave and also reaches the escape limit gives a loss, not a win.
void GameManager::setCurrentGameState() {
    if (TotalEscaped() >= levelNow_->MaxEnemyPass) {
        lose();
    } else if (waveNumber == 0 && TotalEscaped() + TotalKilled() == 0) {
        // In wave 0 with nobody killed or escaped, nothing has been played yet, so the attempt
        // stays in play and no countdown starts.
        currentState = GameStatus::play;
    } else if (!levelNow_->ListRoads.empty() && waveNumber < levelNow_->ListRoads[0].TotalWaves) {
        // Set before AdjustWareSettings, which steps waveNumber only in this state. TotalWaves is
        // the highest wave index, not a count: with 4, waves 0 to 3 lead on to another wave and
        // finishing wave 4 wins.
        currentState = GameStatus::next;
        AdjustWareSettings();
        if (CountdownController* countdown = CountdownController::Instance())
            countdown->init();
    } else {
        currentState = GameStatus::win;
    }
}

void GameManager::lose() {
    // Set before the reset, so that enemy removals reported from now on find a finished attempt
    // and isWaveOver ignores them.
    currentState = GameStatus::gameover;
    ResetOrLose();
    setActive(LevelSelected, false);
    hideSpells();
    setActive(StartBanner, false);
    setActive(SpellItensUI, false);
    setActive(LevelLosePopup, true);
    // Puts a doubled game speed back to normal, so the next attempt does not inherit it.
    DoubleSpeed(true);
    if (LevelLosePopup.exists())
        if (engine::GameObject* number = LevelLosePopup->find(kLoseScorePath))
            if (auto* label = number->get<engine::Text>())
                label->setText(std::to_string(levelNow_->TotalScoreLevel));
    if (SoundManager* s = sound())
        s->StopMusic();
}

// Sets the banner and the button text for the current state. For a loss the panels have already
// been set by lose(), so only the sound and the text are left; for a win, WinLevel hides the
// banner again and shows the result popup.
void GameManager::showMenu() {
    switch (currentState) {
    case GameStatus::next:
        setActive(StartBanner, true);
        break;
    case GameStatus::play:
        setActive(StartBanner, true);
        setLabel(nextWaveBtnLabel, "Play");
        break;
    case GameStatus::gameover:
        if (SoundManager* s = sound())
            s->PlaySfx(s->Gameover());
        setLabel(nextWaveBtnLabel, "Play again");
        break;
    case GameStatus::win:
        setActive(StartBanner, true);
        setLabel(nextWaveBtnLabel, "Play");
        WinLevel();
        break;
    case GameStatus::locked:
        setActive(StartBanner, true);
        setLabel(nextWaveBtnLabel, "Locked");
        break;
    }
}

// Rates by the escapes still allowed. With a limit of 10: none escaped leaves 10 and gives 3
// stars, 3 escaped leave 7 and give 2, 6 escaped leave 4 and give 1. The result stays within 1 to
// 3, which WinLevel relies on when it picks a pattern row.
int GameManager::CalcTotalStarts() const {
    const int d = engine::saturatingSub(levelNow_->MaxEnemyPass, levelNow_->TotalEscaped);
    if (d == 10)
        return 3;
    if (d <= 4)
        return 1;
    return 2;
}

// Pays out and records a win. The rating is taken first, then the attempt is cleared, then stars,
// gold and the next level go into the record, and the save comes last.
void GameManager::WinLevel() {
    ::PlayerData& data = PlayerData();
    ++numWins;
    // Has to come before ResetOrLose, which sets the escape count behind the rating back to 0.
    const int rating = CalcTotalStarts();
    // Stars: earned or not, by the pattern of the rating.
    if (LevelCompletedPopup.exists()) {
        std::vector<engine::GameObject*> stars;
        // The popup is still hidden at this point, so the stars are collected with the helper that
        // includes inactive objects.
        collectTaggedAll(*LevelCompletedPopup, kStarsTag, stars);
        // Row 0 is one star in the middle, row 1 the two outer stars, row 2 all three; a rating of
        // 2 therefore uses row 1.
        const bool pattern[3][kStarImages] = {
            {false, true, false}, {true, false, true}, {true, true, true}};
        // A popup with fewer than three tagged stars fills those it has, and further ones are left
        // as they are.
        for (int i = 0; i < kStarImages && i < int(stars.size()); ++i) {
            if (pattern[rating - 1][i])
                YellowStar(*stars[std::size_t(i)]);
            else
                BrownStar(*stars[std::size_t(i)]);
        }
    }
    setActive(LevelSelected, false);
    setActive(LevelCompletedPopup, true);
    ResetOrLose();
    hideSpells();
    setActive(StartBanner, false);
    setActive(SpellItensUI, false);
    // Payout for newly earned stars.
    int payout = 0;
    // Only stars beyond the best earlier result are paid: a rating of 3 after a best of 1 pays two
    // stars' gold, and winning again with 3 pays nothing. maxStars is raised after the sum is
    // made, since the sum needs the old value.
    if (rating > levelNow_->maxStars) {
        payout = engine::saturatingMul(engine::saturatingSub(rating, levelNow_->maxStars),
                                       Level::goldPerNewStar(levelNow_->TotalMoneyWin));
        addPlayerMoney(payout);
        levelNow_->maxStars = rating;
    }
    if (engine::GameObject* goldWon = FindByName(kGoldWonLabelName))
        if (auto* label = goldWon->get<engine::Text>())
            label->setText(std::to_string(payout));
    ReloadGoldValues();
    try {
        SocialManager* social = SocialManager::Instance();
        // Tested before the id moves on, so 4 is the id of the level just won.
        if (social && data.IdLevelOpened == 4)
            social->UnlockAchievement(AchievementIds::achievement_first_season_won());
        AnalyticsManager::WinLevelU(data.IdLevelOpened, rating);
        AnalyticsManager::WinLevelF(data.IdLevelOpened, rating);
        const int lastLevel =
            int(data.GameWorlds.ListWorlds.at(std::size_t(data.IdWorldOpened)).ListLevels.size()) -
            1;
        // The last level of a world has no successor: nothing is unlocked and the opened id stays
        // where it is. The test also keeps the index + 1 below within the list.
        if (data.IdLevelOpened < lastLevel) {
            data.GameWorlds.ListWorlds[std::size_t(data.IdWorldOpened)]
                .ListLevels[std::size_t(data.IdLevelOpened + 1)]
                .Locked = false;
            // The record now names the next level while levelNow_ still points to the one just
            // won; RestartLevel uses that pointer to find its way back.
            ++data.IdLevelOpened;
            // The id has just been raised, so 1 here means that level 0 was won.
            if (social && data.IdLevelOpened == 1)
                social->UnlockAchievement(AchievementIds::achievement_you_won_the_first_stage());
            if (social && rating == 3)
                social->UnlockAchievement(AchievementIds::achievement_first_three_stars_won());
        }
    } catch (const std::exception& e) {
        spdlog::error("GameManager: reporting the win of level {} failed: {}", data.IdLevelOpened,
                      e.what());
    }
    if (LeveListPage.exists())
        if (engine::GameObject* stage = LeveListPage->find(kStageName))
            stage->sendMessage(kReloadLevelsMethod);
    DoubleSpeed(true);
    // Comes last, so that the saved record includes the new stars, the unlocked level and the
    // moved level id.
    SavePlayerData();
}

void GameManager::YellowStar(engine::GameObject& star) {
    if (auto* image = star.get<engine::Image>()) {
        image->setSprite(kStarEarnedSprite);
        image->color = kStarEarnedTint;
    }
}

void GameManager::BrownStar(engine::GameObject& star) {
    if (auto* image = star.get<engine::Image>()) {
        image->setSprite(kStarNotEarnedSprite);
        image->color = kStarNotEarnedTint;
    }
}

// Clears the attempt: counters, placed entries, routines, countdown, towers and enemies. It leaves
// waveNumber and currentState alone; the callers and AdjustWareSettings set those.
void GameManager::ResetOrLose() {
    setTotalEscaped(0);
    setTotalLevelDataMoney(levelNow_->TotalCurrentGold);
    setTotalKilled(0);
    for (Road& road : levelNow_->ListRoads) {
        road.currentWave = 0;
        // The placing counters live in the level record itself, so each wave has to be rewound or
        // a replay would start after the entries already placed.
        for (Wave& wave : road.ListWaves)
            wave.currentSpawnEnemy = 0;
    }
    // The placing of the finished attempt ends with it, and so does a running countdown.
    stopSpawnRoutines();
    if (CountdownController* countdown = CountdownController::Instance())
        countdown->stop();
    if (TowerManager* towers = TowerManager::Instance()) {
        towers->DestroyAllTowers();
        towers->ClearTagsBuildSites();
    }
    DestroyAllEnemies();
}

// Returns to a clean field with no result popup, boss alert or tower menu on screen. The record's
// stars and gold are not touched.
void GameManager::BackInitialState() {
    ResetOrLose();
    setActive(LevelLosePopup, false);
    setActive(LevelCompletedPopup, false);
    setBossAlertAlpha(0.0f);
    hideSpells();
    if (TowerManager* towers = TowerManager::Instance())
        towers->disableFunctionTowerSelectMenu();
}

void GameManager::RestartLevel() {
    // Closing the settings popup resumes the paused game and already plays the click through
    // PauseResumeGame, so the click is played separately only on the other path.
    if (SettingsPopup.exists() && SettingsPopup->activeSelf())
        SaveCloseOpenSettingsPopup(false, false);
    else
        playClick();
    AddNumTryGameVerifyAdmob();
    BackInitialState();
    // After a win the record already names the next level; this brings it back to the level that
    // was actually played.
    PlayerData().IdLevelOpened = levelNow_->Id;
    // With next left in place, AdjustWareSettings would step to another wave when initLevel calls
    // it; play makes it begin at wave 0.
    currentState = GameStatus::play;
    initLevel();
}

// Switches panels only. The state stays as it was, and initLevel later turns a leftover win or
// loss into locked.
void GameManager::MenuLevel() {
    setActive(LevelLosePopup, false);
    hideSpells();
    setActive(LevelCompletedPopup, false);
    setActive(LevelSelected, false);
    setActive(LeveListPage, true);
}

void GameManager::GoHome() {
    setActive(LevelSelected, false);
    setActive(LeveListPage, false);
    setActive(MainMenu, true);
}

// Leads to the level list, not straight into a level; WinLevel has already unlocked the next one
// there.
void GameManager::nextLevel() {
    playClick();
    ChangePanel(1);
}

void GameManager::ButtonPlayClick() {
    SocialManager* social = SocialManager::Instance();
    // Without the social service there is no sign-in to wait for, so the level list opens right
    // away.
    if (!social) {
        ButtonPlayClickRequestCompleted();
        return;
    }
    // The game services show the loading panel while the player signs in; whatever the
    // sign-in gives, the level list opens.
    social->PlaySignInCompleted = [] {
        // The answer may arrive after this manager is gone, so the handler asks for the current
        // instance and does nothing if there is none.
        if (GameManager* gm = GameManager::Instance())
            gm->ButtonPlayClickRequestCompleted();
    };
    // Started only after the handler above is set, so an answer that comes at once finds it in
    // place.
    social->SignInSync([](bool success) {
        if (SocialManager* s = SocialManager::Instance())
            s->OnSignInSyncRequestCompleted(success);
    });
}

void GameManager::ButtonPlayClickRequestCompleted() {
    if (GameManager* gm = GameManager::Instance()) {
        gm->ChangePanel(1);
        gm->setActive(gm->LoadPanel, false);
    }
}

// A restart asks for an interstitial whether or not the player has won, unlike initLevel, which
// asks only after a win. A failure is logged and the restart goes on.
void GameManager::AddNumTryGameVerifyAdmob() {
    const int level = PlayerData().IdLevelOpened;
    try {
        if (AdmobManager* ads = AdmobManager::instance())
            ads->ShowPopUp();
        AnalyticsManager::CallAdMobU(level);
        AnalyticsManager::CallAdMobF(level);
    } catch (const std::exception& e) {
        spdlog::error("GameManager: the interstitial of a restart of level {} failed: {}", level,
                      e.what());
    }
}

// Pads to two characters: 7 gives "07", while 12 and 123 stay as they are.
std::string GameManager::LeadingZero(int n) {
    std::string s = std::to_string(n);
    if (s.size() < 2)
        s.insert(0, 2 - s.size(), '0');
    return s;
}

// ---- Wave spawner ------------------------------------------------------------------------------

void GameManager::initCurrentWave() {
    // The bomb spell call belongs to the first wave of an attempt; later waves leave the spell as
    // it is.
    if (waveNumber == 0)
        if (SpellManager* spells = SpellManager::Instance())
            spells->enableSpellIBombCD();
    // Each road runs its wave in its own routine with its own start delay. A road without this
    // wave is logged and skipped, and the others still start.
    for (Road& road : levelNow_->ListRoads) {
        if (waveNumber < 0 || std::size_t(waveNumber) >= road.ListWaves.size()) {
            spdlog::error("GameManager: road {} of level {} has no wave {}", road.Id, levelNow_->Id,
                          waveNumber);
            continue;
        }
        Wave& wave = road.ListWaves[std::size_t(waveNumber)];
        // The routine keeps a pointer into the level record, so the wave lists must not be resized
        // while spawn routines are running.
        spawnRoutines_.push_back(startRoutine(TimeWaitStartSpawn(wave.TimeStart, &wave)));
    }
}

engine::Routine GameManager::TimeWaitStartSpawn(float delay, Wave* wave) {
    // Remembers the attempt it belongs to. If it starts in attempt 3 and initLevel raises
    // seqIdFase to 4 during the wait, the comparison below ends it before it places anything.
    const int fase = seqIdFase;
    // A delay of zero or less skips the wait, and the wave starts at once.
    if (delay > 0)
        co_await engine::WaitSeconds{delay};
    if (fase != seqIdFase)
        co_return;
    // The second routine is added to the same list, so stopSpawnRoutines reaches it as well.
    spawnRoutines_.push_back(startRoutine(spawn(wave)));
}

engine::Routine GameManager::spawn(Wave* wave) {
    const int fase = seqIdFase;
    // Each pass handles one entry: announce a boss, wait out the entry's time, check that the
    // attempt still runs, then place the enemy and move the counter on.
    for (;;) {
        if (wave->currentSpawnEnemy >= int(wave->ListSpawnEnemy.size()))
            co_return; // the wave is fully placed on this road
        const int announced = wave->ListSpawnEnemy[std::size_t(wave->currentSpawnEnemy)].IdEnemy;
        // The alert comes before the wait, so the player is warned TimeSpawn seconds before the
        // boss appears.
        if (isBossTemplate(announced))
            showBossAlert();
        co_await engine::WaitSeconds{
            wave->ListSpawnEnemy[std::size_t(wave->currentSpawnEnemy)].TimeSpawn};
        // The attempt may have ended or the counter may have changed during the wait, so both are
        // tested again before the index is used.
        if (fase != seqIdFase || wave->currentSpawnEnemy >= int(wave->ListSpawnEnemy.size()))
            co_return;

        const SpawnEnemy& entry = wave->ListSpawnEnemy[std::size_t(wave->currentSpawnEnemy)];
        if (entry.IdEnemy < 0 || std::size_t(entry.IdEnemy) >= enemies.size()) {
            spdlog::error("GameManager: wave {} of road {} names enemy id {}, but "
                          "GameManager.enemies has {} templates; add the template to the scene",
                          wave->Id, wave->IdRoad, entry.IdEnemy, enemies.size());
            co_return;
        }
        const bool boss = isBossTemplate(entry.IdEnemy);
        // Bosses start from the level's "BossRoad" child, whatever road their wave belongs to;
        // other enemies of road 2 look for a child named "Road2".
        const std::string roadName = boss ? kBossRoadName : "Road" + std::to_string(wave->IdRoad);
        const std::vector<engine::GameObject*> respawns =
            FindObjectsInChildsLevelNow(kRespawnTag, roadName);
        if (respawns.empty()) {
            spdlog::error("GameManager: level object 'World{}Level{}' has no '{}' with a spawn "
                          "point tagged \"Respawn\"; wave {} of road {} stops placing enemies",
                          PlayerData().IdWorldOpened, PlayerData().IdLevelOpened, roadName,
                          wave->Id, wave->IdRoad);
            co_return;
        }
        // If a road has several spawn points, the first one found is used.
        engine::GameObject* spawnPoint = respawns.front();
        engine::GameObject* copy = nullptr;
        try {
            copy = scene().instantiate(enemies[std::size_t(entry.IdEnemy)],
                                       spawnPoint->transform.position());
        } catch (const std::exception& e) {
            spdlog::error("GameManager: enemy template {} cannot be placed: {}",
                          enemies[std::size_t(entry.IdEnemy)].path(), e.what());
            co_return;
        }
        auto* enemy = copy->get<EnemyDefense>();
        if (!enemy) {
            spdlog::error("GameManager: enemy template {} has no EnemyDefense; wave {} of road "
                          "{} stops placing enemies",
                          enemies[std::size_t(entry.IdEnemy)].path(), wave->Id, wave->IdRoad);
            // The copy is already in the scene at this point, so it is removed again and no object
            // without a road or health stays behind.
            scene().destroy(copy);
            co_return;
        }
        enemy->Id = seqIdGenerator++;
        enemy->currentRoad = wave->IdRoad;
        // Reward and health come from the level record, not from the template, so one template can
        // serve levels of different difficulty.
        enemy->rewardAmt = levelNow_->ListEnemyRewardAmtNew.get(entry.IdEnemy, 0);
        enemy->health = float(levelNow_->ListEnemyHealthNew.get(entry.IdEnemy, 1));
        if (auto* point = spawnPoint->get<WayPoint>())
            enemy->currentAnimationWalkPosition = point->animationWalkPosition;
        if (auto* sprite = copy->get<engine::SpriteRenderer>())
            sprite->setEnabled(false);
        // Counted only once the enemy is fully set up. isWaveOver compares this number with the
        // list size, so raising it earlier would let a wave end with an enemy still to come; after
        // the last entry the next pass ends the routine.
        ++wave->currentSpawnEnemy;
    }
}

// Prepares either the next wave or a fresh attempt. In state next it moves every road on by one
// wave and leaves towers and gold alone; in other states it begins at wave 0 with the level's
// starting gold and no towers.
void GameManager::AdjustWareSettings() {
    if (currentState == GameStatus::next) {
        // One number serves all roads: after wave 0 it becomes 1, and each road's currentWave
        // follows, which is what isWaveOver reads.
        ++waveNumber;
        for (Road& road : levelNow_->ListRoads)
            road.currentWave = waveNumber;
    } else {
        currentState = GameStatus::play;
        waveNumber = 0;
        setTotalLevelDataMoney(levelNow_->TotalCurrentGold);
        if (TowerManager* towers = TowerManager::Instance()) {
            towers->DestroyAllTowers();
            towers->ClearTagsBuildSites();
        }
        setLabel(escapedLabel, escapedLabelText(true));
        if (SpellManager* spells = SpellManager::Instance())
            if (spells->_SpellItens.exists())
                spells->_SpellItens->setActive(true);
    }
    setLabel(waveLabel, waveLabelText());
    // Kills start again with every wave. Escapes are not cleared here, because they add up over
    // the whole attempt towards MaxEnemyPass.
    levelNow_->TotalKilled = 0;
    DestroyAllEnemies();
}

// A registered enemy keeps the wave open until UnRegister takes it out or the scene frees it. Null
// is ignored.
void GameManager::RegisterEnemy(Enemy* enemy) {
    if (enemy)
        EnemyList.emplace_back(enemy);
}

void GameManager::UnRegister(Enemy* enemy) {
    try {
        // The handle leaves the list before the object is destroyed, so the check below no longer
        // counts this enemy, even if the scene frees it later.
        std::erase_if(EnemyList, [enemy](const engine::Handle<Enemy>& e) { return e == enemy; });
        if (enemy && enemy->gameObject().isLive())
            scene().destroy(&enemy->gameObject());
    } catch (const std::exception& e) {
        spdlog::error("GameManager: removing an enemy failed: {}", e.what());
    }
    // Outside the try block, so the wave is checked even when the removal failed.
    isWaveOver();
}

// Removes the enemies without going through UnRegister, so clearing the field is not itself taken
// for the end of a wave.
void GameManager::DestroyAllEnemies() {
    for (const auto& enemy : EnemyList)
        if (enemy.exists() && enemy->gameObject().isLive())
            scene().destroy(&enemy->gameObject());
    EnemyList.clear();
}

// Reads the flag from the template's prototype, so no enemy has to be created. An id out of range,
// a template without an Enemy and one that cannot be read all count as no boss, and spawn reports
// the problem when it tries to place them.
bool GameManager::isBossTemplate(int idEnemy) const {
    if (idEnemy < 0 || std::size_t(idEnemy) >= enemies.size())
        return false;
    try {
        const engine::Template& t = enemies[std::size_t(idEnemy)].get();
        const Enemy* e = t.prototype ? t.prototype->get<Enemy>() : nullptr;
        return e && e->isBoss;
    } catch (const std::exception& e) {
        spdlog::error("GameManager: enemy template {} cannot be read: {}",
                      enemies[std::size_t(idEnemy)].path(), e.what());
        return false;
    }
}

// Routines that have already ended stay in the list until this call, so stopRoutine is also given
// ids of finished ones.
void GameManager::stopSpawnRoutines() {
    for (engine::RoutineId id : spawnRoutines_)
        stopRoutine(id);
    spawnRoutines_.clear();
}

void GameManager::showBossAlert() {
    // Played before the popup is looked at, so the warning is heard even in a scene without the
    // picture.
    if (SoundManager* s = sound())
        s->PlaySfx(s->BossAlert());
    if (!BossAlertPopup.exists() || !BossAlertPopup->get<engine::Image>())
        return;
    // A second boss may come while the first alert is fading; two tweens would otherwise write the
    // same alpha.
    bossAlertTween_.kill();
    engine::Handle<engine::GameObject> target = BossAlertPopup;
    // The tween may run on after the popup is gone, so it reads through a handle and takes 0 then.
    // The picture's 0 to 255 alpha is scaled to the 0 to 1 range of the tween.
    auto get = [target] {
        const engine::Image* image = target.exists() ? target->get<engine::Image>() : nullptr;
        return image ? image->color.a / 255.0f : 0.0f;
    };
    auto set = [this](float a) { applyBossAlertAlpha(a); };
    bossAlertTween_ = engine::Engine::current().animation().tweens().start(*BossAlertPopup);
    // The two steps follow each other: fade in to full alpha, then fade out to nothing.
    bossAlertTween_.valueTo(get, set, 1.0f, kBossAlertFadeIn)
        .ease(engine::Ease::OutQuint)
        .valueTo(get, set, 0.0f, kBossAlertFadeOut);
}

void GameManager::setBossAlertAlpha(float alpha) {
    // A fade still running would overwrite the value set here on its next step.
    bossAlertTween_.kill();
    applyBossAlertAlpha(alpha);
}

void GameManager::applyBossAlertAlpha(float alpha) {
    if (!BossAlertPopup.exists())
        return;
    // The warning's picture and its caption fade together.
    const auto a = std::uint8_t(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    for (engine::UiGraphic* graphic : BossAlertPopup->getAllInChildren<engine::UiGraphic>(true))
        graphic->color.a = a;
}

// ---- Object services ---------------------------------------------------------------------------

engine::GameObject* GameManager::InstantiateObject(const engine::TemplateRef& t,
                                                   engine::Vec3 position) {
    return scene().instantiate(t, position);
}

engine::GameObject* GameManager::InstantiateObject(const engine::GameObject& original) {
    return scene().instantiate(original);
}

// Null and objects that are no longer live are ignored, so asking twice for the same object does
// no harm while the pointer is valid.
void GameManager::DestroyObject(engine::GameObject* obj) {
    if (obj && obj->isLive())
        scene().destroy(obj);
}

void GameManager::DestroyObject(engine::Component* component) {
    if (component && component->isLive())
        scene().destroy(component);
}

std::vector<engine::GameObject*> GameManager::FindObjectsInChilds(std::string_view tag,
                                                                  engine::GameObject* root) const {
    std::vector<engine::GameObject*> out;
    // A missing root gives an empty list, so callers can loop over the result without a test.
    if (root)
        root->collectTagged(tag, out);
    return out;
}

std::vector<engine::GameObject*>
GameManager::FindObjectsInChildsLevelNow(std::string_view tag, std::string_view roadNow) const {
    const ::PlayerData& data = store_->playerData();
    engine::GameObject* level = findLevelObject(data.IdWorldOpened, data.IdLevelOpened);
    if (!level)
        return {};
    // Only direct children of the level object are compared, and the first live one with the name
    // is used. A missing level or road gives an empty list, which spawn reports.
    for (const auto& child : level->children())
        if (child->isLive() && child->name == roadNow)
            return FindObjectsInChilds(tag, child.get());
    return {};
}

// World 0 and level 3 look for the name "World0Level3" among the scene's level objects. The match
// is exact, so a renamed object is not found.
engine::GameObject* GameManager::findLevelObject(int world, int level) const {
    const std::string name = "World" + std::to_string(world) + "Level" + std::to_string(level);
    for (const auto& o : levels)
        if (o.exists() && o->name == name)
            return o.get();
    return nullptr;
}

// Walks the whole scene, inactive objects included, and returns the first match or null. The cost
// grows with the scene, so it suits button presses and level changes better than code that runs
// every frame.
engine::GameObject* GameManager::FindByName(std::string_view name) {
    for (const auto& root : engine::Engine::current().scene().roots())
        if (engine::GameObject* found = findByNameBelow(*root, name))
            return found;
    return nullptr;
}

// ---- Panels, pause and speed -------------------------------------------------------------------

void GameManager::ChangePanel(int panel) {
    if (SoundManager* s = sound()) {
        s->PlayMusic(s->LoopGame());
        s->PlaySfx(s->Click());
    }
    // The numbers are 0 main menu, 1 level list, 2 level, 3 loss, 4 win, 5 settings, 6 tutorial, 7
    // tutorial question and 8 upgrades. Panels 0 and 1 also end the attempt; the others leave its
    // data as it is.
    if (panel == 0) {
        BackInitialState();
        // With locked set, enemy removals that are reported later no longer count for a win or a
        // loss.
        currentState = GameStatus::locked;
        setActive(MainMenu, true);
        setActive(LeveListPage, false);
    } else {
        setActive(MainMenu, false);
        if (panel == 1) {
            BackInitialState();
            currentState = GameStatus::locked;
            setActive(LeveListPage, true);
            // The pulse loops without end, so it is started on the first visit and a later one
            // finds it active. Starting it again would put a second tween on the same icon.
            if (!GearSeqButonUpgrade.isActive())
                if (engine::GameObject* icon = FindByName(kUpgradeIconName)) {
                    GearSeqButonUpgrade =
                        engine::Engine::current().animation().tweens().start(*icon);
                    GearSeqButonUpgrade.scaleTo(kUpgradePulseScale, kUpgradePulseSeconds)
                        .loopYoyo();
                }
        } else {
            setActive(LeveListPage, false);
        }
    }
    if (LevelSelected.exists())
        LevelSelected->setActive(panel == 2);
    setActive(LevelLosePopup, panel == 3);
    setActive(LevelCompletedPopup, panel == 4);
    setActive(SettingsPopup, panel == 5);
    setActive(Tutorial, panel == 6);
    setActive(TutorialPopup, panel == 7);
    setActive(UpgradePanel, panel == 8);
    setActive(StartBanner, false);
    setActive(SpellItensUI, false);
    setBossAlertAlpha(0.0f);
}

void GameManager::SaveCloseOpenSettingsPopup(bool openPop, bool enableRestart) {
    const char* controls[] = {kPauseButtonName, kSettingsButtonName, kDoubleSpeedButtonName};
    if (openPop) {
        // A missing button or restart entry is logged, but it must not keep the popup from
        // opening.
        try {
            if (SettingsPopup.exists())
                if (engine::GameObject* restart = SettingsPopup->find(kRestartButtonPath))
                    restart->setActive(enableRestart);
            for (const char* name : controls)
                setButtonInteractable(name, false);
        } catch (const std::exception& e) {
            spdlog::error("GameManager: opening the settings popup: {}", e.what());
        }
        // PauseResumeGame is a toggle: calling it while the game is already paused would set it
        // running behind the open popup.
        if (engine::Time::timeScale() != 0.0f)
            PauseResumeGame();
        setActive(SettingsPopup, true);
    } else {
        try {
            for (const char* name : controls)
                setButtonInteractable(name, true);
        } catch (const std::exception& e) {
            spdlog::error("GameManager: closing the settings popup: {}", e.what());
        }
        // Opening the popup left the time scale at 0, so the toggle now resumes the game.
        PauseResumeGame();
        if (SoundManager* s = sound())
            s->SaveAudioPrefs();
        setActive(SettingsPopup, false);
    }
}

void GameManager::PauseResumeGame() {
    playClick();
    if (engine::Time::timeScale() == 0.0f) {
        // Returns to the speed from before the pause: a game paused at 2 goes on at 2.
        engine::Time::setTimeScale(TimeScaleAux);
        if (BtnPlay.exists())
            BtnPlay->color = kControlOffTint;
    } else {
        // Stored before the scale becomes 0, since the old speed could not be recovered
        // afterwards.
        TimeScaleAux = engine::Time::timeScale();
        engine::Time::setTimeScale(0.0f);
        if (BtnPlay.exists())
            BtnPlay->color = kControlOnTint;
    }
}

void GameManager::DoubleSpeed(bool backToDefault) {
    playClick();
    const float scale = engine::Time::timeScale();
    // A paused game stays paused, even when the default speed is asked for.
    if (scale == 0.0f)
        return;
    engine::Color tint;
    // Switches between 1 and 2; backToDefault gives 1 from either. A scale other than these is
    // left alone unless the default is asked for.
    if (scale == 2.0f || backToDefault) {
        engine::Time::setTimeScale(1.0f);
        tint = kControlOffTint;
    } else if (scale == 1.0f) {
        engine::Time::setTimeScale(2.0f);
        tint = kControlOnTint;
    } else {
        return;
    }
    // Kept in step with the new speed, the value that PauseResumeGame restores after a pause.
    TimeScaleAux = engine::Time::timeScale();
    if (BtnDoubleSpeed.exists())
        BtnDoubleSpeed->color = tint;
}

// Both answers lead to the countdown: skipping starts it at once, and watching starts it when the
// tutorial is closed.
void GameManager::SaveCloseOpenTutorialPopup(bool skip) {
    playClick();
    if (skip)
        SaveSkipTutorialPrefs();
    else
        OpenCloseTutorial(true);
    setActive(TutorialPopup, false);
}

void GameManager::OpenCloseTutorial(bool open) {
    playClick();
    if (open) {
        setActive(Tutorial, true);
        return;
    }
    setActive(Tutorial, false);
    if (SettingsPopup.exists() && SettingsPopup->activeSelf())
        return; // opened from the settings: the level goes on as it was
    // Marks the tutorial as seen, so the next level start goes straight to the countdown.
    engine::Engine::current().settings().setInt(PlayerDataStore::kSkipTutorialKey, 1);
    if (CountdownController* countdown = CountdownController::Instance())
        countdown->init();
}

void GameManager::SaveSkipTutorialPrefs() {
    engine::Settings& settings = engine::Engine::current().settings();
    settings.setInt(PlayerDataStore::kSkipTutorialKey, 1);
    // Written out at once, so the choice does not depend on a later save.
    settings.flush();
    if (CountdownController* countdown = CountdownController::Instance())
        countdown->init();
}

void GameManager::OpenCloseUpgradePanel(bool open) {
    if (open) {
        setActive(LeveListPage, false);
        setActive(UpgradePanel, true);
        if (UpgradePanel.exists())
            UpgradePanel->sendMessage(kUpgradeTabMethod, 0);
    } else {
        setActive(UpgradePanel, false);
        setActive(LeveListPage, true);
    }
}

void GameManager::playClick() {
    if (SoundManager* s = sound())
        s->PlaySfx(s->Click());
}

// ---- Helpers -----------------------------------------------------------------------------------

void GameManager::setLabel(const engine::Handle<engine::Text>& label, const std::string& text) {
    // A label missing from the scene, or already freed, is skipped, so the flow also works in
    // scenes without the full set of texts.
    if (label.exists())
        label->setText(text);
}

void GameManager::setActive(const engine::Handle<engine::GameObject>& o, bool on) {
    // The same holds for panels: a handle with no object behind it is passed over.
    if (o.exists())
        o->setActive(on);
}

void GameManager::hideSpells() {
    if (SpellManager* spells = SpellManager::Instance()) {
        setActive(spells->_SpellMenu, false);
        setActive(spells->_SpellItens, false);
    }
}

std::string GameManager::waveLabelText() const {
    // The first road speaks for all of them. TotalWaves is the last wave's index and waveNumber
    // starts at 0, so both are shown one higher: wave 0 with TotalWaves 4 reads "1 / 5".
    const int total = levelNow_->ListRoads.empty() ? 0 : levelNow_->ListRoads[0].TotalWaves;
    return I18n::Get(kWaveKey) + " " + std::to_string(waveNumber + 1) + " / " +
           std::to_string(total + 1);
}

std::string GameManager::escapedLabelText(bool withMaxPass) const {
    return I18n::Get(kEscapedKey) + " " + std::to_string(levelNow_->TotalEscaped) +
           (withMaxPass ? "/" + std::to_string(levelNow_->MaxEnemyPass) : std::string("/10"));
}
