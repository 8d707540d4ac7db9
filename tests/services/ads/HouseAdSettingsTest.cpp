/*
 * Loads advertisement settings from the shipped content and from small files written into
 * temporary folders, then compares the fields, the number of cards and the log with a table. The
 * table fixes the fallback rule: a missing or unusable file gives the defaults and a log line
 * naming its path, while an overlong video is shortened without rejecting the rest.
 */
#include "services/ads/HouseAdSettings.h"

#include "tests/engine/support/LogCapture.h"
#include "tests/engine/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(HouseAdSettings, TheShippedFileHasCardsAndFill) {
    const HouseAdSettings s = HouseAdSettings::Load(engine::Resources(GATEHOLD_CONTENT_DIR));
    EXPECT_EQ(s.fill, HouseAdFill::Fill);
    EXPECT_GE(s.cards.size(), 3u);
    EXPECT_GE(s.videoSeconds, HouseAdSettings::kShortestVideoSeconds);
    EXPECT_LE(s.videoSeconds, HouseAdSettings::kLongestVideoSeconds);
}

TEST(HouseAdSettings, FileContentsAndWhatIsMadeOfThem) {
    struct Case {
        const char* name;
        const char* text; ///< nullptr: no file
        HouseAdFill fill;
        float delay;
        float video;
        std::size_t cards;
        bool bad; ///< reported as an error
        const char* logged;
    };
    // Expected fallbacks come from a default-constructed object, so the table follows when a
    // default changes.
    const HouseAdSettings d;
    // One bad field discards the whole file: the unknown fill row has a valid delay of 3 but
    // expects the default delay. Rows without a usable card list expect 1 card, so there is still
    // one to show.
    const Case cases[] = {
        {"no file", nullptr, HouseAdFill::Fill, d.loadDelaySeconds, d.videoSeconds, 1, false,
         "is missing"},
        {"every field",
         R"({"loadDelaySeconds": 2, "fill": "noConnection", "videoSeconds": 14,
             "cards": [{"title": {"TextId": "a.t"}, "body": {"TextId": "a.b"}, "picture": "p.svg"},
                       {"picture": "q.svg"}]})",
         HouseAdFill::NoConnection, 2.0f, 14.0f, 2, false, ""},
        {"no fill, video held to 15 s", R"({"fill": "noFill", "videoSeconds": 60})",
         HouseAdFill::NoFill, d.loadDelaySeconds, 15.0f, 1, false, ""},
        {"not JSON", "{fill: ", HouseAdFill::Fill, d.loadDelaySeconds, d.videoSeconds, 1, true,
         "cannot read"},
        {"unknown fill", R"({"fill": "sometimes", "loadDelaySeconds": 3})", HouseAdFill::Fill,
         d.loadDelaySeconds, d.videoSeconds, 1, true, "\"fill\" must be"},
        {"negative delay", R"({"loadDelaySeconds": -1})", HouseAdFill::Fill, d.loadDelaySeconds,
         d.videoSeconds, 1, true, "loadDelaySeconds"},
        {"empty card list", R"({"cards": []})", HouseAdFill::Fill, d.loadDelaySeconds,
         d.videoSeconds, 1, true, "\"cards\""},
    };
    for (const Case& c : cases) {
        // A new folder for each row keeps one row's file from being read by the next.
        enginetest::TempFolder root;
        const fs::path file = root.path() / HouseAdSettings::kFile;
        if (c.text)
            enginetest::writeFile(file, c.text);
        enginetest::LogCapture log;
        const HouseAdSettings s = HouseAdSettings::Load(engine::Resources(root.path()));
        EXPECT_EQ(s.fill, c.fill) << c.name;
        EXPECT_FLOAT_EQ(s.loadDelaySeconds, c.delay) << c.name;
        EXPECT_FLOAT_EQ(s.videoSeconds, c.video) << c.name;
        EXPECT_EQ(s.cards.size(), c.cards) << c.name;
        // A content file is the game's own: a bad one is reported, never moved or changed.
        if (c.bad) {
            // A row marked bad must have a text, since with nullptr there is no file to read back
            // and compare.
            EXPECT_EQ(enginetest::readFile(file), c.text) << c.name;
        }
        EXPECT_TRUE(log.contains(c.logged)) << c.name << ": " << log.text();
        // An empty string means that the row expects no message, and so no path either.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(file.string())) << c.name << ": the path is named";
        }
    }
}

TEST(HouseAdSettings, FailuresReadAsTheirReason) {
    EXPECT_EQ(HouseAdSettings::FailureText(HouseAdFill::Fill), "");
    // Looking for a part of the sentence leaves the rest of its wording free to change.
    EXPECT_NE(HouseAdSettings::FailureText(HouseAdFill::NoFill).find("no fill"), std::string::npos);
    EXPECT_NE(HouseAdSettings::FailureText(HouseAdFill::NoConnection).find("no connection"),
              std::string::npos);
}
