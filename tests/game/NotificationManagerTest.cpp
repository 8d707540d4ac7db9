// The daily reward's reminder, played through the main scene with the local clock set: the
// reward channel, scheduling the reminder, its delivery while the game runs, and what the
// next start does with a reminder that was shown.

#include "game/NotificationManager.h"

#include "engine/core/LocalClock.h"
#include "engine/harness/Harness.h"
#include "engine/settings/Settings.h"
#include "game/GameManager.h"
#include "screens/I18n.h"
#include "services/Toast.h"
#include "services/notifications/LocalNotificationService.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/game/TestFolder.h"
#include "tests/support/MainScene.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>

namespace {

using engine::LocalClock;
using engine::LocalDateTime;
using nlohmann::json;

// The day is fixed, so tests differ only in the time of day, and a time past midnight falls on the
// 26th.
LocalDateTime at(int hour, int minute, int second) {
    return LocalDateTime::fromFields(2026, 12, 25, hour, minute, second);
}

/// Starts of the game on one data folder; each start is a new process: a new engine, the
/// managers and the notification service made afresh.
class NotificationManagerTest : public ::testing::Test {
protected:
    // Who opened the game is static state that outlives a fixture, so it is cleared here and again
    // in the destructor.
    NotificationManagerTest() { LocalNotificationService::SetOpenedBy(std::nullopt); }
    ~NotificationManagerTest() override {
        // The engine goes first, while the service its scene uses is still installed. The clock
        // goes back to system time last, so that later tests do not inherit the time set here.
        h_.reset();
        NotificationService::install(nullptr);
        LocalNotificationService::SetOpenedBy(std::nullopt);
        LocalClock::useSystemClock();
    }

    /// Quits a running game and starts the main scene again.
    void start() {
        h_.reset();
        // Removes the service of the previous run, so that the new run cannot answer from what the
        // old one held in memory; only the files in data_ carry over.
        NotificationService::install(nullptr);
        prepareGameRun();
        h_ = std::make_unique<engine::Harness>(data_.path());
        skipTutorial(*h_);
        loadMainScene(*h_);
        ASSERT_NE(manager(), nullptr);
    }
    // Ends only the engine. The notification service stays installed until the next start() or the
    // destructor, and the data folder stays on disk.
    void quit() { h_.reset(); }

    engine::Harness& h() { return *h_; }
    NotificationManager* manager() { return NotificationManager::Instance(); }
    engine::Settings& settings() { return h().engine().settings(); }
    bool keyStored() { return settings().has(NotificationManager::kRewardNotificationKey); }
    int storedId() { return settings().getInt(NotificationManager::kRewardNotificationKey); }
    json reminders() {
        // Parses the service's file anew at each call, so tests see what is stored on disk and not
        // what the service has in memory.
        return json::parse(readFile(data_ / LocalNotificationService::kFileName))
            .at("notifications");
    }
    NotificationStatus status(int id) { return NotificationService::current().status(id); }
    static std::string reminderToast() {
        return I18n::Get("notification.title") + "\n" + I18n::Get("notification.message");
    }
    /// The player claims the daily reward now (the rewarded video was watched).
    void claim() {
        // Calls the reward method directly, so no test needs a video or a button press.
        GameManager::Instance()->getVideoReward();
        h().step();
    }

    // Shared by all the starts of one test. Declared before h_, so it is also destroyed after it.
    TestFolder data_;
    std::unique_ptr<engine::Harness> h_;
};

TEST_F(NotificationManagerTest, TheRewardChannelIsFilledAndRegisteredWhenTheSceneStarts) {
    start();
    const NotificationChannel& c = manager()->QuorAndroidNotificationChannel();
    EXPECT_EQ(c.id, "reward_id");
    EXPECT_EQ(c.name, "Reward Channel");
    EXPECT_EQ(c.description, "Reward Channel Notifications");
    EXPECT_EQ(c.importance, NotificationImportance::Default);
    EXPECT_FALSE(c.canBypassDnd);
    EXPECT_TRUE(c.canShowBadge);
    EXPECT_FALSE(c.enableLights);
    EXPECT_FALSE(c.enableVibration);
    EXPECT_TRUE(c.vibrationPattern.empty());
    EXPECT_EQ(c.lockScreenVisibility, LockScreenVisibility::Private);

    // channel() is reached through the concrete class, so the cast also proves which service the
    // start installed. The checks above read only the manager's own copy of the channel.
    auto* local = dynamic_cast<LocalNotificationService*>(&NotificationService::current());
    ASSERT_NE(local, nullptr);
    const NotificationChannel* registered = local->channel("reward_id");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->name, "Reward Channel");
    EXPECT_TRUE(registered->canShowBadge);
}

TEST_F(NotificationManagerTest, AClaimSchedulesTheReminderForTonightAndStoresItsIdentifier) {
    // Set before start(), so that the start-up and the claim both see the test's time.
    LocalClock::set(at(10, 0, 0));
    start();
    claim();

    ASSERT_TRUE(keyStored());
    const int id = storedId();
    EXPECT_EQ(status(id), NotificationStatus::Scheduled);
    const json r = reminders().at(0);
    EXPECT_EQ(r.at("id"), id);
    EXPECT_EQ(r.at("channel"), "reward_id");
    EXPECT_EQ(r.at("fireTime"), at(23, 59, 59).ticksText());
    EXPECT_EQ(r.at("title"), I18n::Get("notification.title"));
    EXPECT_EQ(r.at("text"), I18n::Get("notification.message"));
    EXPECT_EQ(r.at("smallIcon"), "icon_s");
    EXPECT_EQ(r.at("largeIcon"), "icon_l");
    EXPECT_EQ(r.at("shouldAutoCancel"), false);
    EXPECT_EQ(r.at("repeatIntervalSeconds"), 0);
    EXPECT_EQ(r.at("group"), "");

    // The claim saves the settings: the identifier is on disk for the next start.
    engine::Settings onDisk(data_.path());
    // The default of -1 makes a missing key fail clearly instead of looking like an identifier.
    EXPECT_EQ(onDisk.getInt(NotificationManager::kRewardNotificationKey, -1), id);
}

TEST_F(NotificationManagerTest, AReminderDueWhileTheGameRunsShowsOnceAsAToast) {
    LocalClock::set(at(23, 59, 50));
    start();
    claim();
    const int id = storedId();

    h().run(8.0f); // 23:59:58
    EXPECT_EQ(status(id), NotificationStatus::Scheduled);
    EXPECT_EQ(Toast::Current(), "");

    // 8 + 2 seconds after 23:59:50 is midnight, one second past the fire time.
    h().run(2.0f); // just past 23:59:59
    EXPECT_EQ(status(id), NotificationStatus::Delivered);
    EXPECT_EQ(Toast::Current(), reminderToast());

    // Long enough for the showing time and two fades, with a second to spare. The empty queue then
    // shows that no second copy was waiting.
    h().run(Toast::kShowSeconds + 2 * Toast::kFadeSeconds + 1.0f);
    EXPECT_EQ(Toast::Current(), "");
    EXPECT_EQ(Toast::Waiting(), 0u) << "shown once";
}

/// What the next start finds, by how the reminder's evening went.
struct NextStart {
    const char* name;
    bool shownWhileRunning;  ///< the game ran past the fire time
    // Added to the clock by hand, as no engine runs meanwhile. Starting from 23:59:50, 2 seconds
    // give 23:59:52, still before the fire time, while 8 hours give 07:59:50 the next day.
    double closedForSeconds; ///< then the game was closed this long before the next start
    bool forgotten;          ///< the next start cancels the reminder and forgets its key
};

class ReminderAtTheNextStartTest : public NotificationManagerTest,
                                   public ::testing::WithParamInterface<NextStart> {};

TEST_P(ReminderAtTheNextStartTest, AShownReminderLeavesTheListAndItsIdentifierIsForgotten) {
    const NextStart& c = GetParam();
    LocalClock::set(at(23, 59, 50));
    start();
    claim();
    // Read before quitting: the next start may remove the key, and the number is still needed to
    // ask the service for its status.
    const int id = storedId();
    if (c.shownWhileRunning)
        h().run(11.0f);
    quit();

    LocalClock::advance(c.closedForSeconds);
    start();
    if (c.forgotten) {
        EXPECT_FALSE(keyStored());
        EXPECT_EQ(status(id), NotificationStatus::Unknown);
        EXPECT_TRUE(reminders().empty());
        // A second Settings object reads the folder itself, so it sees only what the running game
        // has written out.
        engine::Settings onDisk(data_.path());
        EXPECT_FALSE(onDisk.has(NotificationManager::kRewardNotificationKey))
            << "the settings were flushed";
    } else {
        EXPECT_EQ(storedId(), id);
        EXPECT_EQ(status(id), NotificationStatus::Scheduled);
    }
    h().step(2);
    EXPECT_EQ(Toast::Current(), "") << "nothing is shown again at the start";
}

INSTANTIATE_TEST_SUITE_P(Evenings, ReminderAtTheNextStartTest,
                         ::testing::Values(NextStart{"ShownWhileRunning", true, 60.0, true},
                                           NextStart{"DueWhileClosed", false, 8 * 3600.0, true},
                                           NextStart{"NotDueYet", false, 2.0, false}),
                         [](const ::testing::TestParamInfo<NextStart>& info) {
                             // Becomes part of the test's name, where GoogleTest accepts only
                             // letters, digits and underscores, so a new case needs a unique name
                             // without spaces.
                             return std::string(info.param.name);
                         });

TEST_F(NotificationManagerTest, OpenedByTheReminderTheGameOpensOnTheLevelList) {
    LocalClock::set(at(23, 59, 50));
    start();
    claim();
    const int id = storedId();
    quit();

    LocalClock::advance(3600.0);
    // Must come before start(), because the start-up reads it. start() itself does not clear it.
    LocalNotificationService::SetOpenedBy(id); // gatehold --opened-by-notification ID
    start();
    h().step();
    const auto opened = NotificationService::current().openedBy();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->id, id);
    ASSERT_TRUE(opened->notification.has_value()) << "read before the start-up cancelled it";
    EXPECT_EQ(opened->notification->title, I18n::Get("notification.title"));
    EXPECT_TRUE(GameManager::Instance()->LeveListPage->activeSelf());
    EXPECT_TRUE(GameManager::Instance()->NotificationIntentDataRead());
}

/// A platform service that fails at every call.
class BrokenService : public NotificationService {
public:
    void registerChannel(const NotificationChannel&) override { fail(); }
    int send(const Notification&, const std::string&) override { fail(); }
    NotificationStatus status(int) override { fail(); }
    void cancel(int) override { fail(); }
    // Reports that no notification opened the game instead of throwing.
    std::optional<OpenedNotification> openedBy() override { return std::nullopt; }
    void poll(const LocalDateTime&) override { fail(); }

private:
    // The noreturn mark lets send() and status() end in this call although they have a result type
    // and return nothing.
    [[noreturn]] static void fail() { throw std::runtime_error("the service is not running"); }
};

TEST_F(NotificationManagerTest, AFailingServiceIsLoggedAndTheGameGoesOn) {
    LocalClock::set(at(10, 0, 0));
    enginetest::LogCapture log;
    // These are the steps of start() written out, because the stored key and the broken service
    // must be in place after the engine exists but before the scene loads. start() would also
    // remove an installed service.
    prepareGameRun();
    h_ = std::make_unique<engine::Harness>(data_.path());
    // Stands for a reminder of an earlier run. The start-up cannot learn its status, since
    // status() throws, and so must leave the key alone.
    settings().setInt(NotificationManager::kRewardNotificationKey, 7);
    NotificationService::install(std::make_unique<BrokenService>());
    skipTutorial(h());
    loadMainScene(h());
    ASSERT_NE(manager(), nullptr);
    h().step(30);
    // send() throws inside this call; the test goes on only if the manager catches it, and the
    // stored 7 must not be replaced.
    manager()->createRewardNotification(at(23, 59, 59));
    h().step();

    EXPECT_EQ(storedId(), 7) << "an identifier the service could not check is kept";
    const std::string text = log.text();
    EXPECT_NE(text.find("registering the channel"), std::string::npos) << text;
    EXPECT_NE(text.find("scheduling the daily-reward reminder"), std::string::npos) << text;
    std::size_t pollErrors = 0;
    for (auto p = text.find("delivering due reminders"); p != std::string::npos;
         p = text.find("delivering due reminders", p + 1))
        ++pollErrors;
    // The 30 frames above give poll() many chances to fail, but only the first failure may reach
    // the log.
    EXPECT_EQ(pollErrors, 1u) << "not once a frame";
}

} // namespace
