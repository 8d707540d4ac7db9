/*
 * Sends analytics events through the static functions of AnalyticsManager and reads back the two
 * log files they land in, one per backend. Calls ending in U write the engine backend's file and
 * calls ending in F the second one's, while VideoReward and the HandleOnAd calls write both. A
 * ServicesRun has to be alive while events are sent, since its engine supplies the data folder;
 * the last test sends without one and expects log errors alone. The runs here pass an empty scene
 * name, so no scene is loaded.
 */
#include "services/AnalyticsManager.h"

#include "tests/engine/support/LogCapture.h"
#include "tests/services/ServicesScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

using namespace servicestest;
using nlohmann::json;

namespace {

/// An event as the test compares it: name and parameters (the time is checked apart).
using Event = std::pair<std::string, json>;

// Returns the events in file order. A backend that was sent nothing has to read as an empty list,
// because the one-backend cases below compare against {}.
std::vector<Event> eventsIn(const fs::path& file) {
    std::vector<Event> events;
    for (const json& line : EventLog::ReadAll(file)) {
        EXPECT_TRUE(line.at("time").is_string());
        // Only the shape of the time is checked, as its value is not part of the comparison.
        // regex_match needs the whole text to fit: "2026-12-25T10:30:00.000Z" passes, the same
        // time without milliseconds does not.
        EXPECT_TRUE(std::regex_match(line.at("time").get<std::string>(),
                                     std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")))
            << line;
        events.emplace_back(line.at("name").get<std::string>(), line.at("parameters"));
    }
    return events;
}

int countOf(const std::string& text, const std::string& part) {
    int n = 0;
    // Each search starts one character after the last hit, so the count ends when find gives npos.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

class AnalyticsManagerTest : public ::testing::Test {
protected:
    std::vector<Event> engineEvents() const {
        return eventsIn(data.path() / AnalyticsManager::kEngineAnalyticsFile);
    }
    std::vector<Event> secondEvents() const {
        return eventsIn(data.path() / AnalyticsManager::kSecondAnalyticsFile);
    }
    /// Puts a folder where a backend's file belongs, so that writing it fails.
    void breakFile(const char* file) const { fs::create_directories(data.path() / file); }

    // Both folders are new for each test, so no event file carries over from one test to the next.
    ServicesContent content;
    enginetest::TempFolder data;
};

// An event without parameters must be logged with an empty object. A default json would be null,
// which does not compare equal to {}.
const json kNone = json::object();

} // namespace

// The lists are compared whole, so a missing, doubled, misplaced or wrongly addressed event fails
// the case.
TEST_F(AnalyticsManagerTest, EveryEventIsWrittenOnceToEachOfItsBackendsWithItsParameters) {
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<Event> engine;
        std::vector<Event> second;
    };
    const std::vector<Case> cases = {
        {"level start",
         [] {
             AnalyticsManager::OpenLevelU(3);
             AnalyticsManager::OpenLevelF(3);
         },
         {{"IsolateOpenLevel3", kNone}},
         {{"IsolateOpenLevel3", kNone}}},
        {"level 3 won with 2 stars",
         [] {
             // A win gives two events per backend, the win itself and then the one named after the
             // level. The engine backend gets level and stars joined as the text "3:2", the second
             // backend gets them as two numbers.
             AnalyticsManager::WinLevelU(3, 2);
             AnalyticsManager::WinLevelF(3, 2);
         },
         {{"WinLevelStar", {{"level:star", "3:2"}}}, {"IsolateWinLevel3", kNone}},
         {{"WinLevel", {{"level", 3}, {"star", 2}}}, {"IsolateWinLevel3", kNone}}},
        {"level 12 won with 3 stars",
         [] {
             AnalyticsManager::WinLevelU(12, 3);
             AnalyticsManager::WinLevelF(12, 3);
         },
         {{"WinLevelStar", {{"level:star", "12:3"}}}, {"IsolateWinLevel12", kNone}},
         {{"WinLevel", {{"level", 12}, {"star", 3}}}, {"IsolateWinLevel12", kNone}}},
        {"interstitial asked for",
         [] {
             AnalyticsManager::CallAdMobU(0);
             AnalyticsManager::CallAdMobF(0);
         },
         {{"CallAdMobLevel0", kNone}},
         {{"CallAdMobLevel0", kNone}}},
        {"video reward",
         [] { AnalyticsManager::VideoReward(); },
         {{"VideoReward", kNone}},
         {{"VideoReward", kNone}}},
        {"only the engine backend",
         [] { AnalyticsManager::OpenLevelU(9); },
         {{"IsolateOpenLevel9", kNone}},
         {}},
        {"only the second backend",
         [] { AnalyticsManager::WinLevelF(1, 0); },
         {},
         {{"WinLevel", {{"level", 1}, {"star", 0}}}, {"IsolateWinLevel1", kNone}}},
        {"advertisement events",
         [] {
             AnalyticsManager::HandleOnAdLoaded();
             AnalyticsManager::HandleOnAdOpened();
             AnalyticsManager::HandleOnAdClosed();
             AnalyticsManager::HandleOnAdLeavingApplication();
             AnalyticsManager::HandleOnAdFailedToLoad("no fill");
         },
         {{"HandleOnAdLoaded", kNone},
          {"HandleOnAdOpened", kNone},
          {"HandleOnAdClosed", kNone},
          {"HandleOnAdLeavingApplication", kNone},
          {"HandleOnAdFailedToLoadError", {{"error", "no fill"}}}},
         {{"HandleOnAdLoaded", kNone},
          {"HandleOnAdOpened", kNone},
          {"HandleOnAdClosed", kNone},
          {"HandleOnAdLeavingApplication", kNone},
          {"HandleOnAdFailedToLoadError", {{"error", "no fill"}}}}},
    };
    for (const Case& c : cases) {
        // With a folder per case, the files can hold only that case's events. The run is declared
        // after it and so shuts down before the folder object goes.
        enginetest::TempFolder folder;
        ServicesRun run(content, folder.path(), "");
        c.send();
        EXPECT_EQ(eventsIn(folder.path() / AnalyticsManager::kEngineAnalyticsFile), c.engine)
            << c.name;
        EXPECT_EQ(eventsIn(folder.path() / AnalyticsManager::kSecondAnalyticsFile), c.second)
            << c.name;
    }
}

// Comparing with == would not notice a level written as 3.0, since json numbers of different kinds
// compare by value. The stored kind is therefore checked on its own.
TEST_F(AnalyticsManagerTest, TheWinEventOfTheSecondBackendCarriesWholeNumbers) {
    ServicesRun run(content, data.path(), "");
    AnalyticsManager::WinLevelF(3, 2);
    const json line = EventLog::ReadAll(data.path() / AnalyticsManager::kSecondAnalyticsFile).at(0);
    EXPECT_TRUE(line["parameters"]["level"].is_number_integer()) << line;
    EXPECT_TRUE(line["parameters"]["star"].is_number_integer()) << line;
}

// Unlike the table above, this sends events of two levels within one run, so later writes must
// append to the file and not replace it.
TEST_F(AnalyticsManagerTest, EventsOfSeveralLevelsAddUpInOrder) {
    ServicesRun run(content, data.path(), "");
    AnalyticsManager::OpenLevelU(0);
    AnalyticsManager::WinLevelU(0, 3);
    AnalyticsManager::OpenLevelU(1);
    const std::vector<Event> expected = {{"IsolateOpenLevel0", kNone},
                                         {"WinLevelStar", {{"level:star", "0:3"}}},
                                         {"IsolateWinLevel0", kNone},
                                         {"IsolateOpenLevel1", kNone}};
    EXPECT_EQ(engineEvents(), expected);
}

TEST_F(AnalyticsManagerTest, AFailingWinEventSkipsTheSecondEventOfThatBackendOnly) {
    ServicesRun run(content, data.path(), "");
    // The folder takes the file's place before the first event is sent, so the very first write to
    // this backend fails.
    breakFile(AnalyticsManager::kEngineAnalyticsFile);
    enginetest::LogCapture log;
    AnalyticsManager::WinLevelU(3, 2);
    AnalyticsManager::WinLevelF(3, 2);
    // A single error shows that the level event was not tried after the win event failed; a second
    // attempt would have logged another one.
    EXPECT_EQ(countOf(log.text(), "[error] AnalyticsManager.WinLevelU"), 1) << log.text();
    EXPECT_TRUE(log.contains(AnalyticsManager::kEngineAnalyticsFile)) << log.text();
    const std::vector<Event> second = {{"WinLevel", {{"level", 3}, {"star", 2}}},
                                       {"IsolateWinLevel3", kNone}};
    EXPECT_EQ(secondEvents(), second);
}

// VideoReward serves both backends in one call, so each write needs its own guard: the engine
// write fails and logs once, and the second file still gets its event.
TEST_F(AnalyticsManagerTest, AFailingFirstBackendDoesNotStopTheVideoRewardOfTheSecond) {
    ServicesRun run(content, data.path(), "");
    breakFile(AnalyticsManager::kEngineAnalyticsFile);
    enginetest::LogCapture log;
    AnalyticsManager::VideoReward();
    EXPECT_EQ(countOf(log.text(), "[error] AnalyticsManager.VideoReward"), 1) << log.text();
    EXPECT_EQ(secondEvents(), (std::vector<Event>{{"VideoReward", kNone}}));
}

TEST_F(AnalyticsManagerTest, AVanishedDataFolderIsReportedForEveryEventAndTheGameGoesOn) {
    ServicesRun run(content, data.path(), "");
    // The folder goes only after the engine has started, so each write below meets a missing path.
    fs::remove_all(data.path());
    enginetest::LogCapture log;
    AnalyticsManager::OpenLevelU(2);
    AnalyticsManager::OpenLevelF(2);
    AnalyticsManager::CallAdMobU(2);
    AnalyticsManager::CallAdMobF(2);
    AnalyticsManager::WinLevelU(2, 1);
    AnalyticsManager::WinLevelF(2, 1);
    AnalyticsManager::VideoReward();
    // One error per guard: four single events, one per win operation, two for the video.
    EXPECT_EQ(countOf(log.text(), "[error] AnalyticsManager."), 8) << log.text();
    EXPECT_TRUE(log.contains((data.path() / AnalyticsManager::kSecondAnalyticsFile).string()))
        << log.text();
    // This is the system's own wording for a missing path, so the report must pass on the cause as
    // well as the file.
    EXPECT_TRUE(log.contains("No such file or directory")) << log.text();
    run.harness().step(); // the game goes on
}

TEST(AnalyticsManagerWithoutEngine, EventsAreReportedAsLostWithoutCrashing) {
    enginetest::LogCapture log;
    AnalyticsManager::OpenLevelU(1);
    AnalyticsManager::VideoReward();
    // One loss comes from OpenLevelU and two from VideoReward, one for each backend.
    EXPECT_EQ(countOf(log.text(), "no engine is running"), 3) << log.text();
}
