/*
 * Holds a direct reader and writer of PlayerData text to the results of a slower route through a
 * JSON tree, which serves as the reference. Records come from the game's store, from the shipped
 * initial file and from seeded generators. The two writers must agree byte for byte. The fast
 * reader may refuse a text that the tree accepts, but whatever it takes must give an equal record,
 * and a refusal must leave the caller's record as it was.
 */
#include "game/RecordText.h"

#include "engine/core/JsonLimits.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "game/EnemyCatalogue.h"
#include "game/PlayerDataStore.h"
#include "game/RecordCheck.h"
#include "tests/game/TestFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

namespace {

using Json = nlohmann::ordered_json;

const std::filesystem::path kContent = GATEHOLD_CONTENT_DIR;

/// The text as the record types print it through a JSON tree (the writer used before).
std::string treeText(const PlayerData& p) {
    // ordered_json keeps keys in the order they were inserted, so the bytes can be compared
    // directly. dump() without arguments adds no spacing and throws type_error on text that is not
    // UTF-8.
    return Json(p).dump();
}

/// The careful reading: JSON limits, the shape of every key, then from_json. Empty when any
/// of them refuses the text.
std::optional<PlayerData> treeRead(const std::string& text) {
    Json j;
    std::string reason;
    // The order matters: keyProblems looks at j only after the parse has succeeded, because ||
    // stops at the first refusal.
    if (!engine::JsonLimits::parse(text, j, reason) || !RecordCheck::keyProblems(j).empty())
        return std::nullopt;
    // Only invalid_argument counts as a refusal. Another exception type leaves this function and
    // fails the test that called it.
    try {
        PlayerData p;
        from_json(j, p);
        return p;
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

/// The record of a new player and one after some play (stars, gold, a bought tower, a
/// locked level opened, a wave half played), built by the game's own store.
std::vector<PlayerData> gameRecords() {
    // Declared first and so destroyed last: the folder outlives the settings and the store built
    // on its path.
    TestFolder f;
    engine::Settings s(f.path());
    engine::Resources r(kContent);
    PlayerDataStore store(s, r, EnemyCatalogue::load(r));
    std::vector<PlayerData> out;
    store.LoadPLayerData();
    // out holds copies, so the edits made below through p do not reach this first record.
    out.push_back(store.playerData());
    // A reference into the store, not a copy: the assignments below change the store's own record.
    PlayerData& p = store.playerData();
    p.TotalMoney = 12345;
    p.TotalScore = 987;
    p.IdLevelOpened = 3;
    p.ListUpgradePlayerData.push_back({3, 2});
    // The at() calls throw if the initial record has fewer worlds, levels, roads or waves than the
    // edits below need, so a changed initial record shows up here.
    auto& levels = p.GameWorlds.ListWorlds.at(0).ListLevels;
    levels.at(0).maxStars = 3;
    levels.at(1).Locked = false;
    levels.at(1).TotalEscaped = 4;
    levels.at(2).ListRoads.at(0).currentWave = 2;
    levels.at(2).ListRoads.at(0).ListWaves.at(1).currentSpawnEnemy = 5;
    levels.at(2).ListEnemyHealthNew.Add(4, 321);
    out.push_back(p);
    // A third record, made with testMode set before the call, adds the test variant to the normal
    // and the played one.
    store.testMode = true;
    store.CreateJsonPlayerData();
    out.push_back(store.playerData());
    return out;
}

/// Random records that reach the corners of every kind of value the record holds.
class RandomRecords {
public:
    /// `plainTexts`: texts of printable ASCII without quotes or backslashes only, as the
    /// game writes them, so that the fast reading takes every record.
    explicit RandomRecords(unsigned seed, bool plainTexts = false)
        : rng_(seed), plain_(plainTexts) {}

    // Fields take their values from one generator in turn, so adding, removing or moving a draw
    // changes the values that follow for the same seed.
    PlayerData next() {
        PlayerData p;
        p.TotalMoney = integer();
        p.TotalScore = integer();
        p.IdWorldOpened = integer();
        p.IdLevelOpened = integer();
        p.GameVersion = realDouble();
        // count() runs once, in the loop's initialiser. It can give 0, so empty lists are covered
        // as well as lists of up to three entries.
        for (int u = count(3); u > 0; --u)
            p.ListUpgradePlayerData.push_back({integer(), integer()});
        for (int w = count(2); w > 0; --w) {
            // Values inside braces are evaluated from left to right, so the draws happen in the
            // order written. The level list starts empty and is filled below.
            World world{integer(), text(), {}, coin()};
            for (int l = count(3); l > 0; --l)
                world.ListLevels.push_back(level());
            p.GameWorlds.ListWorlds.push_back(std::move(world));
        }
        return p;
    }

private:
    Level level() {
        Level lv;
        lv.Id = integer();
        lv.Name = text();
        lv.IdWorld = integer();
        lv.MaxEnemyPass = integer();
        lv.Locked = coin();
        lv.TotalEscaped = integer();
        lv.TotalMoneyWin = integer();
        lv.TotalCurrentGold = integer();
        lv.TotalKilled = integer();
        lv.maxStars = integer();
        lv.TotalScoreLevel = integer();
        lv.ListIdTowers = integers();
        for (int k = count(4); k > 0; --k) {
            // Add replaces the value of a key it already has, so a repeated key leaves fewer than
            // k entries. The order in which the two arguments are drawn is up to the compiler, so
            // one seed may give other records elsewhere.
            lv.ListEnemyRewardAmtNew.Add(integer(), integer());
            lv.ListEnemyHealthNew.Add(integer(), integer());
        }
        lv.ListEnemyRewardAmt = integers();
        lv.ListEnemyHealth = integers();
        for (int t = count(2); t > 0; --t)
            lv.ListTowers.push_back(text());
        for (int r = count(2); r > 0; --r) {
            Road road{integer(), text(), integer(), {}, integer(), integer()};
            for (int i = count(2); i > 0; --i) {
                Wave wave{integer(), text(), integer(), {}, realFloat(), integer(), integer()};
                for (int s = count(3); s > 0; --s)
                    wave.ListSpawnEnemy.push_back(
                        {integer(), text(), realFloat(), integer(), text()});
                road.ListWaves.push_back(std::move(wave));
            }
            lv.ListRoads.push_back(std::move(road));
        }
        return lv;
    }

    // Both ends are included: count(3) gives 0, 1, 2 or 3, which is four outcomes, and count(most)
    // == 0 happens once in most + 1 draws.
    int count(int most) { return std::uniform_int_distribution<int>(0, most)(rng_); }
    bool coin() { return rng_() & 1u; }

    // About one draw in five is a corner value, the rest lie within 100000 of zero. The index
    // count(4) matches the five entries of corners, so a change to that list needs a change to the
    // 4.
    int integer() {
        static const int corners[] = {0, -1, 1, std::numeric_limits<int>::min(),
                                      std::numeric_limits<int>::max()};
        if (count(4) == 0)
            return corners[count(4)];
        return int(std::uniform_int_distribution<std::int64_t>(-100000, 100000)(rng_));
    }

    std::vector<int> integers() {
        std::vector<int> v;
        for (int n = count(3); n > 0; --n)
            v.push_back(integer());
        return v;
    }

    /// Any float of any bit pattern (tiny, huge, subnormal), or one a designer would type.
    float realFloat() {
        // Draws again until the value is finite, because NaN and infinity are written as null and
        // could not come back as the same number.
        for (;;) {
            float f = 0;
            switch (count(3)) {
            case 0:
                // 32 random bits taken as a float. An exponent with all bits set gives infinity or
                // NaN, which the check below sends round again.
                f = std::bit_cast<float>(std::uint32_t(rng_()));
                break;
            case 1:
                // Multiples of one eighth from 0 to 50, which a float holds exactly: 13 gives
                // 1.625.
                f = float(count(400)) / 8.0f;
                break;
            default:
                // Cases 2 and 3 both land here, so half of the draws are ordinary values between
                // -1000 and 1000.
                f = float(std::uniform_real_distribution<double>(-1000, 1000)(rng_));
                break;
            }
            if (std::isfinite(f))
                return f;
        }
    }

    double realDouble() {
        for (;;) {
            // Half of the draws are 64 random bits, the other half hundredths from 0.00 to 3.00,
            // so that 194 gives 1.94. The shift binds tighter than the |, so the first factor
            // fills the upper 32 bits.
            const double d = count(1) ? std::bit_cast<double>(std::uint64_t(rng_()) << 32 | rng_())
                                      : double(count(300)) / 100.0;
            if (std::isfinite(d))
                return d;
        }
    }

    /// Texts with quotes, backslashes, control characters, slashes and UTF-8 letters.
    std::string text() {
        static const char* pieces[] = {"Level ",
                                       "\"",
                                       "\\",
                                       "/",
                                       "\n",
                                       "\t",
                                       "\x01",
                                       "\x1f",
                                       "\x7f",
                                       "é",
                                       "波",
                                       "😀",
                                       "templates/enemies/enemy_3",
                                       "",
                                       "\b\f\r"};
        // The last piece puts braces, brackets, commas and colons inside a text, where a reader
        // must not take them for structure.
        static const char* plainPieces[] = {"Level ", "/",       "0", "templates/enemies/enemy_3",
                                            "",       "~ {}[],:"};
        // Zero to four pieces are joined, so the result may be empty. The index range comes from
        // std::size, so a new piece needs no other change.
        std::string s;
        for (int n = count(4); n > 0; --n)
            s += plain_ ? plainPieces[count(int(std::size(plainPieces)) - 1)]
                        : pieces[count(int(std::size(pieces)) - 1)];
        return s;
    }

    // Shared by all the drawing methods; its state is what makes one record differ from the next.
    std::mt19937 rng_;
    bool plain_;
};

} // namespace

TEST(RecordText, WritesTheSameBytesAsTheTreeForTheGamesRecords) {
    for (const PlayerData& p : gameRecords()) {
        const std::string text = RecordText::write(p);
        // The bytes are compared before the reading, so a failure in the lines below concerns the
        // reader and not the writer.
        ASSERT_EQ(text, treeText(p));
        PlayerData back;
        ASSERT_TRUE(RecordText::read(text, back));
        EXPECT_EQ(back, p);
    }
}

TEST(RecordText, TheShippedInitialRecordIsWrittenBackByteForByte) {
    const std::string shipped = engine::Resources(kContent).loadText("quorInit.json");
    PlayerData p;
    ASSERT_TRUE(RecordText::read(shipped, p));
    // value() throws if the careful reading refuses the shipped text, which fails the test instead
    // of comparing with an empty result.
    EXPECT_EQ(p, treeRead(shipped).value());
    EXPECT_EQ(RecordText::write(p), treeText(p));
    // The shipped file is the generator's text, so it comes back unchanged (at most a final
    // line break differs).
    std::string trimmed = shipped;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
        trimmed.pop_back();
    EXPECT_EQ(RecordText::write(p), trimmed);
}

TEST(RecordText, RandomRecordsAreWrittenAsTheTreeWritesThemAndReadAsItReadsThem) {
    // A fixed seed, so a failing record number points to the same record on the next run of the
    // same build.
    RandomRecords random(20241225);
    for (int i = 0; i < 400; ++i) {
        const PlayerData p = random.next();
        const std::string text = treeText(p);
        ASSERT_EQ(RecordText::write(p), text) << "record " << i;
        const std::optional<PlayerData> careful = treeRead(text);
        ASSERT_TRUE(careful.has_value()) << text;
        PlayerData fast;
        // Not an assertion: these texts may hold quotes, backslashes and non-ASCII letters, which
        // the fast reading is allowed to leave to the careful one.
        if (RecordText::read(text, fast))
            EXPECT_EQ(fast, *careful) << text;
        // Both readings give back the record itself: every float and double round-trips.
        EXPECT_EQ(*careful, p) << text;
    }
}

TEST(RecordText, RandomRecordsWithTheGamesKindOfTextAreAllTakenByTheFastReading) {
    // The test above would still pass if the fast reading refused every text. Here the texts are
    // plain, so a refusal is a failure and the comparison takes place for all 400 records.
    RandomRecords random(4242, true);
    for (int i = 0; i < 400; ++i) {
        const PlayerData p = random.next();
        const std::string text = RecordText::write(p);
        ASSERT_EQ(text, treeText(p)) << "record " << i;
        PlayerData fast;
        ASSERT_TRUE(RecordText::read(text, fast)) << text;
        EXPECT_EQ(fast, p) << text;
        EXPECT_EQ(fast, treeRead(text).value()) << text;
    }
}

TEST(RecordText, AFloatThatIsNotFiniteIsWrittenAsNullLikeTheTree) {
    PlayerData p = gameRecords().front();
    // The at() chain needs a new player's first level to have a road, a wave and a spawn entry; it
    // throws otherwise.
    SpawnEnemy& s = p.GameWorlds.ListWorlds.at(0)
                        .ListLevels.at(0)
                        .ListRoads.at(0)
                        .ListWaves.at(0)
                        .ListSpawnEnemy.at(0);
    // One float and one double field, so both number widths go through the rule for values that
    // are not finite.
    s.TimeSpawn = std::numeric_limits<float>::quiet_NaN();
    p.GameVersion = std::numeric_limits<double>::infinity();
    const std::string text = RecordText::write(p);
    EXPECT_EQ(text, treeText(p));
    EXPECT_NE(text.find("\"TimeSpawn\":null"), std::string::npos);
    PlayerData back;
    EXPECT_FALSE(RecordText::read(text, back)); // left to the careful reading, which refuses it
}

TEST(RecordText, ATextThatIsNotUtf8FailsAsTheTreeFails) {
    PlayerData p;
    // The byte 0xff occurs nowhere in valid UTF-8, so the writer cannot pass it on as text.
    p.GameWorlds.ListWorlds.push_back({0, "World \xff", {}, true});
    EXPECT_THROW(RecordText::write(p), nlohmann::json::type_error);
    EXPECT_THROW(treeText(p), nlohmann::json::type_error);
}

TEST(RecordText, SpacingAndKeyOrderOfAnotherWriterReadTheSame) {
    // The played record, because its dictionaries and upgrade list have entries and so give the
    // spacing something to surround.
    const PlayerData p = gameRecords().at(1);
    // Parentheses, not braces: with braces the library may build an array holding p in place of
    // the object.
    Json j(p);
    // Keys in reverse order at the top, every level of nesting spaced out.
    Json reversed = Json::object();
    // Assigning to a new key of an ordered_json appends it, so walking backwards reverses the
    // top-level keys while the nested objects keep their order.
    for (auto it = j.rbegin(); it != j.rend(); ++it)
        reversed[it.key()] = it.value();
    for (const std::string& text :
         {j.dump(2), j.dump(1, '\t'), reversed.dump(), " " + j.dump() + "\r\n"}) {
        PlayerData fast;
        ASSERT_TRUE(RecordText::read(text, fast)) << text.substr(0, 80);
        EXPECT_EQ(fast, p);
    }
}

TEST(RecordText, WhatTheFastReadingLeavesToTheCarefulOne) {
    // The new player's record. The replacements below search for literal pieces of it, such as a
    // version of 1.94 and a TimeSpawn of 0.5, so a change to the initial values means changing
    // them too.
    const std::string good = RecordText::write(gameRecords().front());
    // Changes the first occurrence only. A piece that is not in the text fails the test here, so a
    // case cannot pass merely because its search text went out of date.
    auto replaced = [&](const std::string& from, const std::string& to) {
        const auto at = good.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return good.substr(0, at) + to + good.substr(at + from.size());
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text departs from a good one in a single respect, so a failure names its cause. Some
    // are still valid JSON, such as the escapes and the missing key, which is cut out together
    // with its comma. The number cases sit past a limit: 2147483648 is one above the largest int,
    // 1e39 exceeds the largest float (about 3.4e38) and 1e400 the largest double (about 1.8e308).
    const Case cases[] = {
        {"empty", ""},
        {"not an object", "[" + good + "]"},
        {"trailing text", good + "x"},
        {"a second value", good + good},
        {"byte order mark", "\xEF\xBB\xBF" + good},
        {"missing key", replaced("\"TotalScore\":0,", "")},
        {"unknown key", replaced("\"TotalScore\":0,", "\"TotalScore\":0,\"Extra\":1,")},
        {"misspelt key", replaced("\"maxStars\"", "\"maxStar\"")},
        {"repeated key", replaced("\"TotalScore\":0,", "\"TotalScore\":0,\"TotalScore\":5,")},
        {"key with an escape", replaced("\"TotalScore\"", "\"Total\\u0053core\"")},
        {"text with an escape", replaced("\"Level 0\"", "\"Level\\u00200\"")},
        {"non-ASCII text", replaced("\"Level 0\"", "\"Level é\"")},
        {"fraction for a whole number", replaced("\"TotalScore\":0", "\"TotalScore\":0.0")},
        {"exponent for a whole number", replaced("\"TotalScore\":0", "\"TotalScore\":1e2")},
        {"whole number beyond int", replaced("\"TotalScore\":0", "\"TotalScore\":2147483648")},
        {"leading zero", replaced("\"TotalScore\":0", "\"TotalScore\":01")},
        {"plus sign", replaced("\"TotalScore\":0", "\"TotalScore\":+1")},
        {"float beyond float", replaced("\"TimeSpawn\":0.5", "\"TimeSpawn\":1e39")},
        {"number beyond double", replaced("\"TimeSpawn\":0.5", "\"TimeSpawn\":1e400")},
        {"huge whole number for the version",
         replaced("\"GameVersion\":1.94", "\"GameVersion\":12345678901234567890")},
        {"text for a number", replaced("\"TimeSpawn\":0.5", "\"TimeSpawn\":\"0.5\"")},
        {"number for true or false", replaced("\"Locked\":false", "\"Locked\":0")},
        {"null for a list", replaced("\"ListTowers\":[]", "\"ListTowers\":null")},
        {"object for a list", replaced("\"ListTowers\":[]", "\"ListTowers\":{}")},
        {"trailing comma", replaced("\"ListIdTowers\":[0", "\"ListIdTowers\":[0,")},
        {"comment", replaced("{\"GameWorlds\"", "{/**/\"GameWorlds\"")},
        {"cut short", good.substr(0, good.size() / 2)},
    };
    for (const Case& c : cases) {
        PlayerData out;
        // A marker value. Many cases break only after several fields have been parsed, so finding
        // 77 afterwards shows that a refused reading did not store its partial result in out.
        out.TotalMoney = 77;
        EXPECT_FALSE(RecordText::read(c.text, out)) << c.what;
        EXPECT_EQ(out.TotalMoney, 77) << c.what << ": the record was touched";
    }
}

TEST(RecordText, DamagedTextsTheFastReadingTakesAreReadTheSameByTheCarefulOne) {
    // Small records keep the mutations dense; each damaged text is either refused by the
    // fast reading or read exactly as the careful reading reads it.
    RandomRecords random(7, true);
    // A second generator for the edits, so that changing the mutations does not change which
    // records are drawn.
    std::mt19937 rng(99);
    static const std::string inserts[] = {"0",  "-", ".",    "e",    "1",   "\"",
                                          "\\", ",", ":",    "{",    "}",   "[",
                                          "]",  " ", "null", "true", "9e9", "\xc3\xa9"};
    // Counts accepted texts that really differ from the original. Without it the test could pass
    // with every damaged text refused and nothing compared.
    int takenDamaged = 0;
    for (int round = 0; round < 3000; ++round) {
        PlayerData p = random.next();
        std::string text = Json(p).dump();
        const int edits = std::uniform_int_distribution<int>(1, 3)(rng);
        // Stops on an empty text, where size() - 1 would wrap round to a huge position.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at =
                std::uniform_int_distribution<std::size_t>(0, text.size() - 1)(rng);
            switch (rng() % 4) {
            case 0:
                text.erase(at, 1);
                break;
            case 1:
                text.insert(at, inserts[rng() % std::size(inserts)]);
                break;
            case 2:
                // Keeps the low eight bits, so any byte can appear, control characters and broken
                // UTF-8 included.
                text[at] = char(rng());
                break;
            default:
                // Only the first byte of the fragment is used: "null" gives an n, and the two-byte
                // letter gives a lone 0xc3, which is not valid UTF-8.
                text[at] = inserts[rng() % std::size(inserts)][0];
                break;
            }
        }
        PlayerData fast;
        if (!RecordText::read(text, fast))
            continue;
        const std::optional<PlayerData> careful = treeRead(text);
        ASSERT_TRUE(careful.has_value()) << "taken only by the fast reading: " << text;
        ASSERT_EQ(fast, *careful) << text;
        // Edits can cancel out or write the byte that was already there, so the text is compared
        // with a fresh dump before it counts as damaged.
        if (text != Json(p).dump())
            ++takenDamaged;
    }
    // The mutations reach the values themselves, not only the syntax around them.
    EXPECT_GT(takenDamaged, 0);
}
