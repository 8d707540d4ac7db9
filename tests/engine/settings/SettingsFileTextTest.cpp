// The bytes of the stored settings file: the store prints its layout directly, and the file
// must stay exactly as the JSON library printed it (older builds read and compare it).

#include "engine/settings/Settings.h"

#include "engine/core/JsonLimits.h"
#include "tests/engine/support/TempFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

using namespace engine;
using enginetest::readFile;
using enginetest::TempFolder;
using enginetest::writeFile;

namespace {

/// The file as the library prints the layout (how the store wrote it before).
std::string libraryText(const Settings::Values& values) {
    // The printed order is by key, not by insertion: the library's default object is a sorted map,
    // so "values" comes out before "version" although the version is set first.
    nlohmann::json doc = nlohmann::json::object();
    doc["version"] = 1;
    nlohmann::json& out = doc["values"] = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        // A braced list of pairs that start with a string becomes an object, so an int 1 gives
        // {"int": 1}. A float is widened to double before it is printed, so 0.1f appears as
        // 0.10000000149011612 and not as 0.1; the store has to print the same digits.
        if (const int* i = std::get_if<int>(&value))
            out[key] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&value))
            out[key] = {{"float", *f}};
        else
            out[key] = {{"text", std::get<std::string>(value)}};
    }
    // Dumping throws on text that is not UTF-8, so callers pass valid UTF-8 only. The newline is
    // added here because dump ends at the closing brace.
    return doc.dump(2) + "\n";
}

/// What the library reads from a file of the layout (how the store read every file before),
/// or nothing when it refuses it.
std::optional<Settings::Values> libraryRead(const std::string& text) {
    nlohmann::json doc;
    std::string reason;
    if (!JsonLimits::parse(text, doc, reason) || !doc.is_object())
        return std::nullopt;
    // The integer check comes before the comparison because 1.0 equals 1 but is stored as a
    // floating number, so "version":1.0 is refused. Other members beside these two are not looked
    // at, so "extra":true does no harm.
    auto version = doc.find("version");
    auto values = doc.find("values");
    if (version == doc.end() || !version->is_number_integer() || *version != 1 ||
        values == doc.end() || !values->is_object())
        return std::nullopt;
    Settings::Values out;
    for (const auto& [key, entry] : values->items()) {
        if (!entry.is_object() || entry.size() != 1)
            return std::nullopt;
        const auto item = entry.items().begin(); // kept: its key lives in it
        const std::string kind = item.key();
        const nlohmann::json& v = item.value();
        // The range is tested as double, which holds every int exactly, before the value is
        // narrowed: 2147483648 is one above the largest int and ends in the refusal below. A float
        // entry may hold a whole number such as 7, while 1e39 is beyond the float range and is
        // refused.
        if (kind == "int" && v.is_number_integer() &&
            v.get<double>() >= std::numeric_limits<int>::min() &&
            v.get<double>() <= std::numeric_limits<int>::max())
            out[key] = v.get<int>();
        else if (kind == "float" && v.is_number() &&
                 std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())
            out[key] = float(v.get<double>());
        else if (kind == "text" && v.is_string())
            out[key] = v.get<std::string>();
        else
            return std::nullopt;
    }
    return out;
}

// Writes the values through a real store and returns the bytes on disk. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value.
std::string flushed(const TempFolder& folder, const Settings::Values& values) {
    Settings s(folder.path());
    s.setValues(values);
    EXPECT_TRUE(s.flush());
    return readFile(s.file());
}

} // namespace

TEST(SettingsFileText, TypicalStoresAreWrittenAsTheLibraryPrintsThem) {
    // The cases cover the empty store, floats that need many digits or an exponent, quotes and
    // backslashes, control characters that need escapes, and non-ASCII text that the library
    // prints unescaped. The smallest int is written as a subtraction because 2147483648 does not
    // fit an int before the minus is applied.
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
    // The fixed seed repeats the same stores on each run, so a failure can be reproduced.
    std::mt19937 rng(11);
    // Each piece is complete UTF-8, so any joining of them is too. A lone half of "é" would be
    // refused by the store and make the library throw.
    static const char* pieces[] = {"a", "\"", "\\", "/", "\n", "\x02", "é", "{\"k\":[1,2.5]}"};
    auto text = [&] {
        // Zero to four pieces: the text can be empty, and short keys can repeat, in which case the
        // later value replaces the earlier one.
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
                // Any 32-bit pattern can come up, including subnormals and negative zero. Patterns
                // that mean infinity or NaN have no JSON form and are swapped for 0.25.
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
    // The byte 0xC3 opens a two-byte character whose second byte is absent here, so the key itself
    // is invalid although the value is fine.
    s.setString("bad key \xc3", "x");
    EXPECT_EQ(s.getString("name"), "ok");
    EXPECT_FALSE(s.has("bad key \xc3"));
}

TEST(SettingsFileText, FilesOfOtherWritersAndDamagedFilesReadAsTheLibraryReadsThem) {
    // Each text is either read exactly as the library reads it, or refused and set aside.
    const std::string written = [] {
        TempFolder folder;
        return flushed(folder, {{"playerData", std::string(R"({"Name":"a \"b\" \\ c/d"})")},
                                {"skipTutorial", 1},
                                {"volume", 0.75f}});
    }();
    std::vector<std::string> texts = {
        written,
        R"({"version":1,"values":{}})",
        R"({"values":{"t":{"text":"\/ \b\f\n\r\t \u00e9 \ud83d\ude00"}},"version":1})",
        R"({"values":{"n":{"float":7}, "m":{"float":-1e-3}},"version":1})",
        R"({"values":{"n":{"int":1},"n":{"int":2}},"version":1})",
        R"({"values":{"n":{"int":1, "float":2}},"version":1})",
        R"({"values":{"n":{"int":2147483648}},"version":1})",
        R"({"values":{"n":{"int":1.0}},"version":1})",
        R"({"values":{"n":{"float":1e39}},"version":1})",
        R"({"values":{},"version":1.0})",
        R"({"values":{},"version":1,"extra":true})",
        "\xEF\xBB\xBF" + written,
    };
    std::mt19937 rng(5);
    for (int round = 0; round < 400; ++round) {
        std::string t = written;
        const std::size_t at = rng() % t.size();
        // The replacement bytes are mostly JSON punctuation and number parts, so that damage often
        // hits the structure. The count leaves out the closing zero of the array.
        static const char bytes[] = "\"\\{}[],:0.e-tn ";
        if (rng() % 2)
            t[at] = bytes[rng() % (sizeof bytes - 1)];
        else
            t.erase(at, 1);
        texts.push_back(t);
    }
    for (const std::string& text : texts) {
        TempFolder folder;
        writeFile(folder.path() / "settings.json", text);
        Settings s(folder.path());
        // Damage does not have to make a text unreadable: a byte changed inside a string may just
        // give another value. So the expected outcome is worked out for each text. The folder
        // holds no backup, hence a refused file leaves the store with no source.
        const std::optional<Settings::Values> expected = libraryRead(text);
        if (expected) {
            EXPECT_EQ(s.source(), Settings::Source::File) << text.substr(0, 200);
            EXPECT_EQ(s.values(), *expected) << text.substr(0, 200);
        } else {
            EXPECT_EQ(s.source(), Settings::Source::None) << text.substr(0, 200);
        }
    }
}
