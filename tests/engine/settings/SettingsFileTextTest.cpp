// The bytes of the stored settings file: the store prints its layout directly, and the file
// must stay exactly as the JSON library printed it (older builds read and compare it).

#include "engine/settings/Settings.h"

#include "tests/engine/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

using namespace engine;
using enginetest::readFile;
using enginetest::TempFolder;

namespace {

/// The file as the library prints the layout (how the store wrote it before).
std::string libraryText(const Settings::Values& values) {
    nlohmann::json doc = nlohmann::json::object();
    doc["version"] = 1;
    nlohmann::json& out = doc["values"] = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            out[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value))
            out[key] = {{"float", *f}};
        else
            out[key] = {{"text", std::get<std::string>(value)}};
    }
    return doc.dump(2) + "\n";
}

std::string flushed(const TempFolder& folder, const Settings::Values& values) {
    Settings s(folder.path());
    s.setValues(values);
    EXPECT_TRUE(s.flush());
    return readFile(s.file());
}

} // namespace

TEST(SettingsFileText, TypicalStoresAreWrittenAsTheLibraryPrintsThem) {
    const Settings::Values cases[] = {
        {},
        {{"skipTutorial", 1}},
        {{"musicVolumeBgm", 0.5f}, {"sfx", 0.1f}, {"tiny", 1e-7f}},
        {{"playerData", std::string(R"({"GameWorlds":{"ListWorlds":[]},"Name":"a \"b\" \\"})")},
         {"openedRewardTimeFinal", std::string("2026-12-25 10:00:00")},
         {"skipTutorial", 0},
         {"stageFinished", -2147483647 - 1}},
        {{"line\nbreak", std::string("tab\there\x01")}, {"é", std::string("波😀")}},
    };
    for (const Settings::Values& values : cases) {
        TempFolder folder;
        EXPECT_EQ(flushed(folder, values), libraryText(values));
    }
}

TEST(SettingsFileText, RandomStoresAreWrittenAsTheLibraryPrintsThem) {
    std::mt19937 rng(11);
    static const char* pieces[] = {"a", "\"", "\\", "/", "\n", "\x02", "é", "{\"k\":[1,2.5]}"};
    auto text = [&] {
        std::string s;
        for (int n = int(rng() % 5); n > 0; --n)
            s += pieces[rng() % std::size(pieces)];
        return s;
    };
    for (int round = 0; round < 60; ++round) {
        Settings::Values values;
        for (int n = int(rng() % 6); n > 0; --n) {
            switch (rng() % 3) {
            case 0:
                values[text()] = int(rng());
                break;
            case 1: {
                float f = std::bit_cast<float>(std::uint32_t(rng()));
                values[text()] = std::isfinite(f) ? f : 0.25f;
                break;
            }
            default:
                values[text()] = text();
                break;
            }
        }
        TempFolder folder;
        ASSERT_EQ(flushed(folder, values), libraryText(values));
    }
}

TEST(SettingsFileText, ATextThatIsNotUtf8IsStillRefused) {
    TempFolder folder;
    Settings s(folder.path());
    s.setString("name", "ok");
    s.setString("name", "bad \xff");
    s.setString("bad key \xc3", "x");
    EXPECT_EQ(s.getString("name"), "ok");
    EXPECT_FALSE(s.has("bad key \xc3"));
}
