/*
 * Takes reminders through their life: a channel is registered, a reminder is sent and kept in a
 * file, and polling delivers it as a toast once the clock has passed its fire time. The fixture's
 * run() builds a new engine and service on the same data folder, so whatever a second run knows
 * about a reminder was read from that file. Tests move LocalClock by hand and then call frames()
 * to step and poll. The clock, the installed service and the opened-by identifier outlive a single
 * run, so the fixture resets them. A parameterised part feeds in damaged files.
 */
#include "services/notifications/LocalNotificationService.h"

#include "engine/core/LocalClock.h"
#include "engine/harness/Harness.h"
#include "engine/settings/Settings.h"
#include "services/ServicesTypes.h"
#include "services/Toast.h"
#include "tests/engine/support/LogCapture.h"
#include "tests/engine/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const engine::LocalDateTime kMorning = engine::LocalDateTime::fromFields(2026, 12, 25, 10, 0, 0);
// Built from kMorning, so it must stay below it: constants in one file are initialised in the
// order they are defined.
const engine::LocalDateTime kTonight = kMorning.endOfDay();

/// Runs of the game's own content on one data folder. Each run() is a fresh start of the
/// game: a new engine and a new notification service, as a new process has.
class LocalNotificationServiceTest : public ::testing::Test {
protected:
    LocalNotificationServiceTest() {
        registerServicesTypes();
        // The clock is set before a service exists, because the start-up already compares fire
        // times with it.
        engine::LocalClock::set(kMorning);
        LocalNotificationService::SetOpenedBy(std::nullopt);
    }
    ~LocalNotificationServiceTest() override {
        // The engine goes first, then the service is uninstalled, and the static state is put back
        // so that the next test does not inherit a clock or an opened notification.
        harness_.reset();
        NotificationService::install(nullptr);
        LocalNotificationService::SetOpenedBy(std::nullopt);
        engine::LocalClock::useSystemClock();
    }

    /// Starts the game again on the data folder; `desktopLibrary` set: the service shows
    /// desktop notifications through that library.
    LocalNotificationService& run(std::optional<std::string> desktopLibrary = std::nullopt) {
        // Assignment alone would build the new engine while the old one still lived, and both
        // would use the same data folder. The reset ends the old run first.
        harness_.reset();
        harness_ = std::make_unique<engine::Harness>(data_.path());
        auto service = std::make_unique<LocalNotificationService>(
            LocalNotificationService::Options{desktopLibrary});
        // The plain pointer is taken before the move, as install() receives the ownership. The
        // next run() installs another service, so a reference returned by an earlier run() must
        // not be used after it.
        service_ = service.get();
        NotificationService::install(std::move(service));
        return *service_;
    }
    engine::Harness& h() { return *harness_; }
    fs::path file() const { return data_.path() / LocalNotificationService::kFileName; }
    // Parsed afresh at each call, so the checks see what is on disk at that moment and not what
    // the service holds in memory. Text that is not JSON makes parse throw and fails the test.
    json stored() const { return json::parse(enginetest::readFile(file())); }

    /// Frames of the game in which the service is polled, as NotificationManager does.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            h().step();
            // The poll follows the step, so a toast it queues is first handled by the step of the
            // next frame. Tests that look at the toast therefore ask for two frames.
            service_->poll(engine::LocalClock::now());
        }
    }

    static NotificationChannel channel() {
        NotificationChannel c;
        c.id = "reward_id";
        c.name = "Reward Channel";
        c.description = "Reward Channel Notifications";
        c.canShowBadge = true;
        return c;
    }
    static Notification reminder(engine::LocalDateTime at = kTonight) {
        Notification n;
        n.title = "Your daily reward is ready!";
        n.text = "Come back and collect 60 free gold.";
        n.smallIcon = "icon_s";
        n.largeIcon = "icon_l";
        n.fireTime = at;
        return n;
    }
    /// Registers the channel and schedules a reminder for `at`.
    int schedule(engine::LocalDateTime at = kTonight) {
        // Tests may call this twice in one run; the same channel is then registered again, and
        // both reminders must still work.
        service_->registerChannel(channel());
        return service_->send(reminder(at), "reward_id");
    }

    enginetest::TempFolder data_;
    std::unique_ptr<engine::Harness> harness_;
    LocalNotificationService* service_ = nullptr;
};

TEST_F(LocalNotificationServiceTest,
       AReminderIsKeptInTheFileWithItsFireTimeAndReadBackAtTheNextStart) {
    run();
    const int id = schedule();
    EXPECT_GT(id, 0);

    const json entry = stored().at("notifications").at(0);
    EXPECT_EQ(entry.at("id"), id);
    EXPECT_EQ(entry.at("channel"), "reward_id");
    // The fire time is stored as text holding the ticks, not as a JSON number or a readable date.
    // A text such as "tonight" makes the file count as damaged.
    EXPECT_EQ(entry.at("fireTime"), kTonight.ticksText());
    EXPECT_EQ(entry.at("status"), "scheduled");
    // channel() does not set the visibility or the importance, so "private" here and Default below
    // are the defaults, which must be written and read as well.
    EXPECT_EQ(stored().at("channels").at(0).at("lockScreenVisibility"), "private");

    LocalNotificationService& next = run();
    EXPECT_EQ(next.status(id), NotificationStatus::Scheduled);
    const Notification* back = next.notification(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->title, reminder().title);
    EXPECT_EQ(back->text, reminder().text);
    EXPECT_EQ(back->smallIcon, "icon_s");
    EXPECT_EQ(back->largeIcon, "icon_l");
    EXPECT_EQ(back->fireTime, kTonight);
    // reminder() leaves these three fields alone; their defaults must survive the file too.
    EXPECT_FALSE(back->shouldAutoCancel);
    EXPECT_EQ(back->repeatIntervalSeconds, 0.0);
    EXPECT_EQ(back->group, "");
    const NotificationChannel* c = next.channel("reward_id");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->description, "Reward Channel Notifications");
    EXPECT_TRUE(c->canShowBadge);
    EXPECT_EQ(c->importance, NotificationImportance::Default);
}

TEST_F(LocalNotificationServiceTest, AReminderDueWhileTheGameRunsIsDeliveredOnceAsAToast) {
    run();
    const int id = schedule(kMorning.plusSeconds(30));
    // The clock was left at its morning value, 30 s short of the fire time, so polling must
    // deliver nothing however many frames go by.
    frames(60);
    EXPECT_EQ(service_->status(id), NotificationStatus::Scheduled);
    EXPECT_EQ(Toast::Current(), "");

    engine::LocalClock::set(kMorning.plusSeconds(31));
    frames(2);
    EXPECT_EQ(service_->status(id), NotificationStatus::Delivered);
    EXPECT_EQ(Toast::Current(), reminder().title + "\n" + reminder().text);
    EXPECT_EQ(stored().at("notifications").at(0).at("status"), "delivered");

    // Once: when the toast has gone, later frames show nothing again.
    h().run(Toast::kShowSeconds + 2 * Toast::kFadeSeconds + 0.5f);
    // The run above steps the engine without polling. These frames poll again with the clock still
    // past the fire time, so a second delivery would show up here.
    frames(60);
    EXPECT_EQ(Toast::Current(), "");
    EXPECT_EQ(Toast::Waiting(), 0u);
}

TEST_F(LocalNotificationServiceTest,
       AReminderDueWhileTheGameWasClosedCountsAsDeliveredAtTheNextStart) {
    run();
    const int id = schedule();
    // Ends the engine alone. The old service stays installed until run() replaces it, but nobody
    // polls it, so it is the next start that has to mark the reminder as delivered.
    harness_.reset();

    engine::LocalClock::set(kTonight.plusSeconds(8 * 3600)); // the next morning
    LocalNotificationService& next = run();
    EXPECT_EQ(next.status(id), NotificationStatus::Delivered);
    EXPECT_EQ(stored().at("notifications").at(0).at("status"), "delivered");
    // One step gives a toast queued during start-up the chance to appear, so that the empty text
    // means something.
    h().step();
    EXPECT_EQ(Toast::Current(), "") << "the device showed it while the game was closed";
}

TEST_F(LocalNotificationServiceTest,
       CancelRemovesAReminderFromTheFileAndIdentifiersAreNeverReused) {
    run();
    const int first = schedule();
    service_->cancel(first);
    EXPECT_EQ(service_->status(first), NotificationStatus::Unknown);
    EXPECT_TRUE(stored().at("notifications").empty());
    service_->cancel(first); // already gone: nothing happens
    service_->cancel(12345);

    // A stale identifier kept elsewhere must never name a newer reminder.
    LocalNotificationService& next = run();
    // The list in the file is empty by now, so a new identifier cannot be worked out from the
    // entries left. The file has to carry its own counter, the nextId seen in the file texts
    // further down.
    const int second = next.send(reminder(), "reward_id");
    EXPECT_NE(second, first);
    EXPECT_EQ(next.status(first), NotificationStatus::Unknown);
}

TEST_F(LocalNotificationServiceTest, SendingOnAChannelThatWasNeverRegisteredFailsByName) {
    run();
    // An exception of another type is not caught here and also fails the test; the message must
    // name the channel that was asked for.
    try {
        service_->send(reminder(), "no_such_channel");
        FAIL() << "sent on an unknown channel";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_channel"), std::string::npos);
    }
    // The channel is checked before anything is written, so a refused send leaves no file behind.
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(LocalNotificationServiceTest, ARepeatingReminderFiresAgainAtItsNextInterval) {
    run();
    service_->registerChannel(channel());
    Notification n = reminder(kMorning.plusSeconds(10));
    n.repeatIntervalSeconds = 60;
    const int id = service_->send(n, "reward_id");
    engine::LocalClock::set(kMorning.plusSeconds(135)); // two intervals late
    frames(2);
    EXPECT_EQ(service_->status(id), NotificationStatus::Scheduled);
    // Fire times fall at 10, 70, 130 and 190 s. At 135 s the first three have passed, so the next
    // is 190: it keeps to the original rhythm instead of counting 60 s from the late delivery,
    // which would give 195.
    EXPECT_EQ(service_->notification(id)->fireTime, kMorning.plusSeconds(190));
    EXPECT_EQ(Toast::Current(), n.title + "\n" + n.text);
}

TEST_F(LocalNotificationServiceTest,
       OpenedByReportsTheNotificationGivenOnTheCommandLineForTheWholeRun) {
    run();
    const int id = schedule();
    harness_.reset();

    engine::LocalClock::set(kTonight.plusSeconds(60));
    // Given before run(), just as a command line is known before the service starts. The clock
    // already stands 60 s past the fire time, so this start finds the reminder delivered.
    LocalNotificationService::SetOpenedBy(id);
    LocalNotificationService& next = run();
    next.cancel(id); // the start-up forgets the delivered reminder before the game asks
    for (int frame = 0; frame < 3; ++frame) {
        frames(1);
        // Asking must not use up the answer, and the cancel above must not empty it: the service
        // has to keep the notification's contents apart from the list that cancel() changes. Three
        // frames repeat the question.
        const auto opened = next.openedBy();
        ASSERT_TRUE(opened.has_value()) << "frame " << frame;
        EXPECT_EQ(opened->id, id);
        EXPECT_EQ(opened->channel, "reward_id");
        ASSERT_TRUE(opened->notification.has_value());
        EXPECT_EQ(opened->notification->title, reminder().title);
    }
}

TEST_F(LocalNotificationServiceTest, OpenedByAnUnknownIdentifierReportsTheIdentifierAlone) {
    LocalNotificationService::SetOpenedBy(42);
    // Capture begins before the start, so the line counts whether it is written at start-up or
    // when openedBy() is asked.
    enginetest::LogCapture log;
    LocalNotificationService& s = run();
    const auto opened = s.openedBy();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->id, 42);
    EXPECT_FALSE(opened->notification.has_value());
    EXPECT_TRUE(log.contains("notification 42")) << log.text();

    LocalNotificationService::SetOpenedBy(std::nullopt);
    EXPECT_FALSE(run().openedBy().has_value());
}

/// Files that are not a reminders file, each with a word the log line must give as reason.
struct BadFile {
    const char* name;
    const char* text;
    const char* reason;
};

// Takes the data folder, clock and run() from the ordinary fixture and adds one damaged file as
// the parameter.
class BadNotificationsFileTest : public LocalNotificationServiceTest,
                                 public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadNotificationsFileTest, IsSetAsideWithALogLineAndTheSettingsAreNotTouched) {
    const BadFile& bad = GetParam();
    // Both files must be in place before run(), because the service reads its file when it starts.
    enginetest::writeFile(file(), bad.text);
    const std::string settingsText =
        R"({"version": 1, "values": {"rewardNotificationIdentifier": {"int": 3}}})";
    enginetest::writeFile(data_.path() / "settings.json", settingsText);

    enginetest::LogCapture log;
    LocalNotificationService& s = run();
    // The settings still hold identifier 3 from the earlier reminder, but the service has lost its
    // list and must answer Unknown instead of failing.
    EXPECT_EQ(s.status(3), NotificationStatus::Unknown);

    // The number is 1 because the data folder is new and nothing has been set aside in it before.
    const fs::path aside = data_.path() / "notifications.json.corrupt-1";
    EXPECT_EQ(enginetest::readFile(aside), bad.text) << "kept as it was";
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(log.contains(file().string())) << log.text();
    EXPECT_TRUE(log.contains(bad.reason)) << log.text();
    EXPECT_TRUE(log.contains(aside.string())) << log.text();

    // The service goes on empty and writes a sound file; the settings stay as they were.
    const int id = schedule();
    EXPECT_EQ(stored().at("notifications").at(0).at("id"), id);
    // Flushing brings out pending settings, so that the value and the folder are checked after the
    // settings have been written.
    h().engine().settings().flush();
    EXPECT_EQ(h().engine().settings().getInt("rewardNotificationIdentifier"), 3);
    for (const auto& e : fs::directory_iterator(data_.path()))
        EXPECT_EQ(e.path().filename().string().find("settings.json.corrupt"), std::string::npos);
}

// The rows fail at successive depths: parsing, the top level, the version, a missing list, one
// field of an entry, and finally two entries that are each valid but share an identifier. The name
// becomes part of the test's name, so it must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Files, BadNotificationsFileTest,
    ::testing::Values(
        BadFile{"NotJson", "{\"version\": 1, \"nextId\": ", "not valid JSON"},
        BadFile{"Empty", "", "not valid JSON"}, BadFile{"NotAnObject", "[1, 2]", "top level"},
        BadFile{"OtherVersion",
                R"({"version": 2, "nextId": 1, "channels": [], "notifications": []})", "version"},
        BadFile{"NoNotifications", R"({"version": 1, "nextId": 1, "channels": []})",
                "notifications"},
        BadFile{"FireTimeNotTicks",
                R"({"version": 1, "nextId": 2, "channels": [], "notifications": [{"id": 1,
                   "channel": "reward_id", "title": "t", "text": "x", "smallIcon": "",
                   "largeIcon": "", "fireTime": "tonight", "shouldAutoCancel": false,
                   "repeatIntervalSeconds": 0, "group": "", "status": "scheduled"}]})",
                "fireTime"},
        BadFile{"UnknownStatus",
                R"({"version": 1, "nextId": 2, "channels": [], "notifications": [{"id": 1,
                   "channel": "reward_id", "title": "t", "text": "x", "smallIcon": "",
                   "largeIcon": "", "fireTime": "1", "shouldAutoCancel": false,
                   "repeatIntervalSeconds": 0, "group": "", "status": "lost"}]})",
                "status"},
        BadFile{"SameIdTwice",
                R"({"version": 1, "nextId": 3, "channels": [], "notifications": [
                   {"id": 1, "channel": "reward_id", "title": "t", "text": "x",
                    "smallIcon": "", "largeIcon": "", "fireTime": "1",
                    "shouldAutoCancel": false, "repeatIntervalSeconds": 0, "group": "",
                    "status": "scheduled"},
                   {"id": 1, "channel": "reward_id", "title": "t", "text": "x",
                    "smallIcon": "", "largeIcon": "", "fireTime": "1",
                    "shouldAutoCancel": false, "repeatIntervalSeconds": 0, "group": "",
                    "status": "scheduled"}]})",
                "twice"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(LocalNotificationServiceTest, AMissingDesktopLibraryIsLoggedOnceAndIsNoError) {
    const std::string library = "libgatehold-no-such-notify.so.4";
    enginetest::LogCapture log;
    run(library);
    schedule(kMorning.plusSeconds(10));
    schedule(kMorning.plusSeconds(20));
    engine::LocalClock::set(kMorning.plusSeconds(11));
    // The reminders fall due 10 s apart and are polled separately, so the service meets the
    // missing library twice. Without the second delivery, "logged once" would prove nothing.
    frames(1);
    engine::LocalClock::set(kMorning.plusSeconds(21));
    frames(1);

    ASSERT_NE(service_->desktop(), nullptr);
    EXPECT_EQ(service_->desktop()->FailuresLogged(), 1);
    const std::string text = log.text();
    std::size_t lines = 0;
    // Each search starts one character after the last match, so a repeated line would be counted
    // and the loop still ends.
    for (std::size_t at = text.find("no desktop notifications"); at != std::string::npos;
         at = text.find("no desktop notifications", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << text;
    EXPECT_NE(text.find(library), std::string::npos) << text;
    EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
    // One toast may be showing while the other waits, which gives 1 + 1 = 2; if neither had
    // started yet, the sum would be 2 + 0. Adding both keeps the check independent of that timing.
    EXPECT_EQ(Toast::Waiting() + (Toast::Current().empty() ? 0 : 1), 2u)
        << "both reminders still show in the game";
}

} // namespace
