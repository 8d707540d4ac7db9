/*
 * Drives Settings through its public calls and checks both the values and the folder it leaves
 * behind: settings.json, its .bak copy, numbered .corrupt copies and temporary names. The usual
 * path is to set values, flush, and build another Settings on the same folder, because values
 * reach the disk at flush and are read back when a store is constructed. The damage tests write
 * files by hand before they construct the store. A LogCapture has to exist before the step whose
 * report is checked, which is often the constructor itself.
 */
#include "engine/settings/Settings.h"

#include "tests/engine/support/LogCapture.h"
#include "tests/engine/support/TempFolder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace engine;
using enginetest::LogCapture;
using enginetest::readFile;
using enginetest::TempFolder;
using enginetest::writeFile;
namespace fs = std::filesystem;

namespace {

/// A settings file as the store writes it, holding one int "gold" = `gold`.
std::string fileWithGold(int gold) {
    // For 5 this gives {"version": 1, "values": {"gold": {"int": 5}}} on one line. A flush prints
    // an indented layout, so a backup with exactly these bytes was copied and not printed anew.
    return R"({"version": 1, "values": {"gold": {"int": )" + std::to_string(gold) + "}}}";
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before tests compare
    // them with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

class SettingsTest : public ::testing::Test {
protected:
    // The tests work in a subfolder "data" that does not exist at first. The store has to create
    // it, or a test that plants files does so beforehand.
    TempFolder temp;
    fs::path folder() const { return temp.path() / "data"; }
    fs::path file() const { return folder() / "settings.json"; }
    fs::path backup() const { return folder() / "settings.json.bak"; }
};

} // namespace

TEST_F(SettingsTest, KeepsEveryValueAndItsKindAcrossAFlushAndReopen) {
    struct Entry {
        std::string key;
        Settings::Value value;
    };
    // Values picked for what a text format could lose: both ends of int, 0.1f which has no exact
    // decimal, the smallest subnormal, a whole float that must not return as an int, and a key
    // with "/" and "~", which have a special meaning in JSON pointers.
    const std::vector<Entry> entries = {
        {"skipTutorial", 1},
        {"negative", -42},
        {"largest", INT_MAX},
        {"smallest", INT_MIN},
        {"musicVolumeBgm", 0.5f},
        {"tenth", 0.1f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", -std::numeric_limits<float>::max()},
        {"wholeFloat", 3.0f},
        {"playerData", std::string(R"({"TotalMoney":20,"Name":"Level \"1\""})")},
        {"empty", std::string()},
        {"lines", std::string("first\nsecond\ttab\\")},
        {"unicode", std::string("ma\xc3\xa7\xc3\xa3 \xe2\x9c\x93")},
        {"key/with~pointer.chars", 7},
    };
    {
        // The inner block ends this store before the next one is built, so what is read below can
        // come only from the file.
        Settings s(folder());
        for (const auto& e : entries) {
            if (auto* i = std::get_if<int>(&e.value))
                s.setInt(e.key, *i);
            else if (auto* f = std::get_if<float>(&e.value))
                s.setFloat(e.key, *f);
            else
                s.setString(e.key, std::get<std::string>(e.value));
        }
        ASSERT_TRUE(s.flush());
    }
    Settings reopened(folder());
    for (const auto& e : entries) {
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(reopened.has(e.key));
        if (auto* i = std::get_if<int>(&e.value)) {
            // No entry holds 99, so getting 99 back means the getter fell back. That is how the
            // checks tell a wrong kind from a right one.
            EXPECT_EQ(reopened.getInt(e.key, 99), *i);
            EXPECT_EQ(reopened.getFloat(e.key, 99.0f), 99.0f) << "an int came back as a float";
        } else if (auto* f = std::get_if<float>(&e.value)) {
            EXPECT_EQ(reopened.getFloat(e.key, 99.0f), *f); // exact, not approximately
            EXPECT_EQ(reopened.getInt(e.key, 99), 99) << "a float came back as an int";
        } else {
            EXPECT_EQ(reopened.getString(e.key, "fallback"), std::get<std::string>(e.value));
            EXPECT_EQ(reopened.getInt(e.key, 99), 99);
        }
    }
}

TEST_F(SettingsTest, GettersReturnTheFallbackForMissingKeysAndOtherKinds) {
    Settings s(folder());
    s.setString("name", "text");
    EXPECT_FALSE(s.has("missing"));
    EXPECT_EQ(s.getInt("missing", 5), 5);
    EXPECT_EQ(s.getFloat("missing", 0.25f), 0.25f);
    EXPECT_EQ(s.getString("missing", "none"), "none");
    // The key exists but holds text: a getter does not convert, it treats another kind like a
    // missing key.
    EXPECT_EQ(s.getInt("name", 5), 5);
    EXPECT_EQ(s.getFloat("name", 0.25f), 0.25f);
}

TEST_F(SettingsTest, SettingAnotherKindReplacesTheValueAndItsKind) {
    Settings s(folder());
    s.setInt("volume", 1);
    s.setFloat("volume", 0.75f);
    EXPECT_EQ(s.getFloat("volume"), 0.75f);
    // A key has one value of one kind. The int 1 is not kept beside the float, so the int getter
    // returns its fallback of -1.
    EXPECT_EQ(s.getInt("volume", -1), -1);
}

TEST_F(SettingsTest, RemovedKeysStayRemovedAfterAFlushAndReopen) {
    {
        Settings s(folder());
        s.setInt("keep", 1);
        s.setInt("drop", 2);
        s.setString("alsoDrop", "x");
        s.remove("drop");
        s.remove("alsoDrop");
        // Removing a key that was not set must do nothing, and must not spoil the flush below.
        s.remove("neverThere");
        EXPECT_TRUE(s.has("keep"));
        EXPECT_FALSE(s.has("drop"));
        ASSERT_TRUE(s.flush());
    }
    {
        Settings s(folder());
        EXPECT_TRUE(s.has("keep"));
        EXPECT_FALSE(s.has("drop"));
        EXPECT_FALSE(s.has("alsoDrop"));
        // This empties the values in memory; the file changes at the flush, which the third store
        // then confirms.
        s.removeAll();
        EXPECT_FALSE(s.has("keep"));
        ASSERT_TRUE(s.flush());
    }
    Settings s(folder());
    EXPECT_FALSE(s.has("keep"));
}

TEST_F(SettingsTest, NothingIsWrittenBeforeFlush) {
    Settings s(folder());
    s.setInt("gold", 1);
    // The constructor makes the folder, while the file waits for the first flush.
    EXPECT_TRUE(fs::is_directory(folder())) << "the folder is created when missing";
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SettingsTest, FlushKeepsThePreviousFileAsBackupAndLeavesNoTemporaryFile) {
    Settings s(folder());
    s.setInt("gold", 1);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(namesIn(folder()), std::vector<std::string>{"settings.json"})
        << "a first flush has no previous file to keep";
    const std::string first = readFile(file());

    s.setInt("gold", 2);
    ASSERT_TRUE(s.flush());
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // the macro's arguments.
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string>{"settings.json", "settings.json.bak"}));
    EXPECT_EQ(readFile(backup()), first);

    // The third flush finds an older backup in place and has to replace it: the backup moves on
    // from 1 to 2 while the file holds 3.
    s.setInt("gold", 3);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string>{"settings.json", "settings.json.bak"}));
    // The backup is a store file of its own: opened alone it holds the previous values.
    fs::path other = temp.path() / "other";
    writeFile(other / "settings.json", readFile(backup()));
    EXPECT_EQ(Settings(other).getInt("gold"), 2);
    EXPECT_EQ(Settings(folder()).getInt("gold"), 3);
}

TEST_F(SettingsTest, AnUnreadableFileIsSetAsideAndTheBackupIsUsed) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string reason; // part of the logged reason
    };
    // Each file breaks one rule, and the reason is the text or the path in the document that the
    // report must name. 4294967296 is 2 to the power 32 and would become 0 if it were cut to 32
    // bits; 1e300 is a fine double but too large for a float. The garbage is given its length
    // because its first byte is zero, which would otherwise end the string at once.
    const std::vector<Case> cases = {
        {"not JSON", "{\"version\": 1, \"values\": {", "not valid JSON"},
        {"empty file", "", "not valid JSON"},
        {"binary garbage", std::string("\x00\xff\xfe garbage", 12), "not valid JSON"},
        {"not an object", "[1, 2, 3]", "not a JSON object"},
        {"missing version", R"({"values": {}})", "/version"},
        {"newer version", R"({"version": 2, "values": {}})", "/version"},
        {"values not an object", R"({"version": 1, "values": []})", "/values"},
        {"unknown kind", R"({"version": 1, "values": {"gold": {"double": 1}}})", "/values/gold"},
        {"int holding text", R"({"version": 1, "values": {"gold": {"int": "9"}}})", "/values/gold"},
        {"int out of range", R"({"version": 1, "values": {"gold": {"int": 4294967296}}})",
         "/values/gold"},
        {"fractional int", R"({"version": 1, "values": {"gold": {"int": 1.5}}})", "/values/gold"},
        {"float out of range", R"({"version": 1, "values": {"v": {"float": 1e300}}})", "/values/v"},
        {"text holding a number", R"({"version": 1, "values": {"s": {"text": 3}}})", "/values/s"},
        {"two kinds at once", R"({"version": 1, "values": {"s": {"text": "a", "int": 1}}})",
         "/values/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own for each case, so the numbering of set-aside copies starts at 1
        // again.
        TempFolder t;
        const fs::path f = t.path() / "settings.json";
        writeFile(f, c.bytes);
        // The backup holds 70, a value found in none of the broken files, so reading 70 proves
        // where it came from.
        writeFile(t.path() / "settings.json.bak", fileWithGold(70));

        LogCapture log;
        Settings s(t.path());
        EXPECT_EQ(s.getInt("gold"), 70) << "the backup copy was not used";
        // The broken file is moved and not copied: its old name must be free for the next save.
        EXPECT_FALSE(fs::exists(f));
        EXPECT_EQ(readFile(t.path() / "settings.json.corrupt-1"), c.bytes)
            << "the unreadable file must be kept unchanged";
        EXPECT_TRUE(log.contains("[error]"));
        EXPECT_TRUE(log.contains(f.string())) << log.text();
        EXPECT_TRUE(log.contains(c.reason)) << log.text();

        // The game goes on: the next save works and the backup copy is not lost.
        s.setInt("gold", 71);
        // At this flush there is no settings.json to turn into a backup, since it was set aside.
        // The good backup must survive that, as it is the one earlier copy that can be read.
        ASSERT_TRUE(s.flush());
        EXPECT_EQ(Settings(t.path()).getInt("gold"), 71);
        EXPECT_TRUE(fs::exists(t.path() / "settings.json.bak"));
        EXPECT_TRUE(fs::exists(t.path() / "settings.json.corrupt-1"));
    }
}

TEST_F(SettingsTest, AnEarlierSetAsideCopyIsNeverOverwritten) {
    fs::create_directories(folder());
    writeFile(folder() / "settings.json.corrupt-1", "first broken file");
    writeFile(file(), "second broken file");
    Settings s(folder());
    EXPECT_EQ(readFile(folder() / "settings.json.corrupt-1"), "first broken file");
    // Number 1 is taken, so the second broken file gets the next free number.
    EXPECT_EQ(readFile(folder() / "settings.json.corrupt-2"), "second broken file");
}

TEST_F(SettingsTest, WithBothCopiesUnreadableTheStoreStartsEmptyAndKeepsBoth) {
    fs::create_directories(folder());
    writeFile(file(), "broken");
    writeFile(backup(), "also broken");
    LogCapture log;
    Settings s(folder());
    EXPECT_FALSE(s.has("gold"));
    EXPECT_EQ(readFile(folder() / "settings.json.corrupt-1"), "broken");
    // The backup is set aside under its own name, so its numbering is separate and also starts at
    // 1.
    EXPECT_EQ(readFile(folder() / "settings.json.bak.corrupt-1"), "also broken");
    EXPECT_TRUE(log.contains(backup().string())) << log.text();

    s.setInt("gold", 5);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(Settings(folder()).getInt("gold"), 5);
}

TEST_F(SettingsTest, AnUnreadableFileWithoutBackupLeavesAnEmptyStoreAndAReport) {
    fs::create_directories(folder());
    writeFile(file(), "{ broken");
    LogCapture log;
    Settings s(folder());
    EXPECT_FALSE(s.has("gold"));
    EXPECT_TRUE(fs::exists(folder() / "settings.json.corrupt-1"));
    EXPECT_TRUE(log.contains("no backup copy")) << log.text();
}

TEST_F(SettingsTest, AfterAFlushTheBackupIsAFileOfItsOwn) {
    Settings s(folder());
    s.setInt("gold", 1);
    ASSERT_TRUE(s.flush());
    s.setInt("gold", 2);
    ASSERT_TRUE(s.flush());
    // Asks whether both names lead to one and the same file, which equal bytes would not reveal.
    // With a hard link, the truncating write below would destroy the backup along with the file.
    ASSERT_FALSE(fs::equivalent(file(), backup()));
    const std::string kept = readFile(backup());
    // Written into in place (a hand edit, a tool truncating it): the backup stays whole.
    writeFile(file(), "{\"version\": 1, \"valu");
    EXPECT_EQ(readFile(backup()), kept);
    // The backup was made by the second flush from the first one's file, so the value falls back
    // to 1 and not to 2.
    EXPECT_EQ(Settings(folder()).getInt("gold"), 1) << "read from the backup";
}

TEST_F(SettingsTest, WhatAnInterruptedSaveLeftIsTidiedAndNeverWrittenThrough) {
    // What an interrupted save can leave under "settings.json.bak.tmp".
    // Or, stopped between its two renames, the backup as a second name of the file.
    enum class Leftover { secondNameOfTheFile, partialCopy, emptyFile, backupIsTheFile };
    for (const Leftover leftover : {Leftover::secondNameOfTheFile, Leftover::partialCopy,
                                    Leftover::emptyFile, Leftover::backupIsTheFile}) {
        SCOPED_TRACE(int(leftover));
        // Each leftover gets its own folder, numbered by its enum value, because the exact list of
        // names is checked at the end.
        const fs::path dir = temp.path() / ("case" + std::to_string(int(leftover)));
        const fs::path settingsFile = dir / "settings.json";
        const fs::path leftoverFile = dir / "settings.json.bak.tmp";
        {
            // A first flush leaves settings.json alone with gold 1, without a backup, so what is
            // planted next is the only leftover.
            Settings s(dir);
            s.setInt("gold", 1);
            ASSERT_TRUE(s.flush());
        }
        const std::string previous = readFile(settingsFile);
        switch (leftover) {
        case Leftover::secondNameOfTheFile:
            // Both names now share one file. Opening the leftover for writing would cut
            // settings.json itself to nothing, so the save has to drop this name before it writes
            // a copy.
            fs::create_hard_link(settingsFile, leftoverFile);
            break;
        case Leftover::partialCopy:
            // Half of the bytes stand for a copy that was cut off; it must not end up as the
            // backup.
            writeFile(leftoverFile, previous.substr(0, previous.size() / 2));
            break;
        case Leftover::emptyFile:
            writeFile(leftoverFile, "");
            break;
        case Leftover::backupIsTheFile:
            // Here the backup is settings.json under another name. The save must still end with
            // the old bytes in the backup and the new ones in the file.
            fs::create_hard_link(settingsFile, dir / "settings.json.bak");
            break;
        }
        Settings s(dir);
        s.setInt("gold", 2);
        ASSERT_TRUE(s.flush());
        // Whatever was planted, the outcome is the same: the old bytes as backup, gold 2 in the
        // file, and no temporary name left over.
        EXPECT_EQ(readFile(dir / "settings.json.bak"), previous);
        EXPECT_EQ(Settings(dir).getInt("gold"), 2);
        EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"settings.json", "settings.json.bak"}));
    }
}

TEST_F(SettingsTest, WhereTheFileCannotHaveASecondNameTheBackupIsACopy) {
    // A settings file reached through a link to another file system: a hard link across
    // file systems is refused, as it is on one without hard links.
    const fs::path elsewhere = "/dev/shm";
    std::error_code ec;
    if (!fs::is_directory(elsewhere, ec) || ::access(elsewhere.c_str(), W_OK) != 0)
        GTEST_SKIP() << "no second file system to write into";
    fs::create_directories(folder());
    // The word struct is needed because stat is also the name of a function.
    struct stat here {
    }, there{};
    // Equal device numbers mean one file system, where a hard link would work and this test would
    // show nothing.
    if (::stat(folder().c_str(), &here) != 0 || ::stat(elsewhere.c_str(), &there) != 0 ||
        here.st_dev == there.st_dev)
        GTEST_SKIP() << "the temporary folder and " << elsewhere << " are one file system";
    // The process number keeps test runs that happen at the same time from sharing this file,
    // which lies outside the temporary folder.
    const fs::path target =
        elsewhere / ("gatehold-settings-" + std::to_string(::getpid()) + ".json");
    writeFile(target, fileWithGold(5));
    fs::create_symlink(target, file());

    Settings s(folder());
    EXPECT_EQ(s.getInt("gold"), 5);
    s.setInt("gold", 6);
    // The result is kept instead of asserted at once: a failed ASSERT leaves the test, and the
    // file outside the temporary folder would then stay behind.
    const bool flushed = s.flush();
    const std::string targetAfter = readFile(target);
    fs::remove(target);
    ASSERT_TRUE(flushed);
    EXPECT_EQ(readFile(backup()), fileWithGold(5));
    // The status is taken of the name itself and not of what it leads to, so a backup that is
    // merely a link would fail here.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(backup())));
    EXPECT_EQ(targetAfter, fileWithGold(5)) << "the file the link led to is not written";
    // The target has been removed by now, so this can be read only if the save replaced the link
    // with a file of its own.
    EXPECT_EQ(Settings(folder()).getInt("gold"), 6);
    EXPECT_EQ(namesIn(folder()), (std::vector<std::string>{"settings.json", "settings.json.bak"}));
}

TEST_F(SettingsTest, AMissingFileIsReplacedByItsBackupCopy) {
    fs::create_directories(folder());
    writeFile(backup(), fileWithGold(12));
    // No broken file is involved here: settings.json is simply absent, as it is between the two
    // renames of a save.
    Settings s(folder());
    EXPECT_EQ(s.getInt("gold"), 12);
}

TEST_F(SettingsTest, AFailedFlushIsReportedAndLeavesThePreviousFilesUntouched) {
    {
        Settings s(folder());
        s.setInt("gold", 1);
        ASSERT_TRUE(s.flush());
        s.setInt("gold", 2);
        ASSERT_TRUE(s.flush());
    }
    // At this point the file holds 2 and the backup 1. A save that renewed the backup before its
    // write had succeeded would leave 2 in both, which the comparison below would catch.
    const std::string before = readFile(file());
    const std::string backupBefore = readFile(backup());
    // A folder squatting on the temporary file's name makes the write fail whoever runs
    // the test (permissions do not stop the superuser).
    fs::create_directory(folder() / "settings.json.tmp");

    Settings s(folder());
    s.setInt("gold", 3);
    LogCapture log;
    EXPECT_FALSE(s.flush());
    EXPECT_EQ(readFile(file()), before);
    EXPECT_EQ(readFile(backup()), backupBefore);
    EXPECT_TRUE(log.contains("[error]"));
    EXPECT_TRUE(log.contains(file().string())) << log.text();
    EXPECT_TRUE(log.contains("settings.json.tmp")) << log.text();
    EXPECT_EQ(s.getInt("gold"), 3) << "the values stay in memory for a later flush";
}

TEST_F(SettingsTest, AFolderThatCannotBeCreatedIsReported) {
    writeFile(temp.path() / "plainfile", "not a folder");
    // A folder cannot be made beneath a plain file, not even by the superuser, so this fails for
    // whoever runs the test. The constructor must survive it; the failure shows as a false flush.
    const fs::path impossible = temp.path() / "plainfile" / "data";
    LogCapture log;
    Settings s(impossible);
    s.setInt("gold", 1);
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(log.contains(impossible.string())) << log.text();
    EXPECT_EQ(s.getInt("gold"), 1);
}

TEST_F(SettingsTest, AReadOnlyFolderIsReported) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into read-only folders";
    fs::create_directories(folder());
    // Read and execute let the store list and enter the folder, but no new name can be made in it.
    // The destructor of TempFolder gives the write access back so that it can be removed.
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
    Settings s(folder());
    s.setInt("gold", 1);
    LogCapture log;
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(log.contains(folder().string())) << log.text();
    // The first letter is left out so that both "Permission" and "permission" match.
    EXPECT_TRUE(log.contains("ermission")) << log.text();
}

TEST_F(SettingsTest, ValuesThatJsonCannotHoldAreRefusedAndTheOldValueKept) {
    Settings s(folder());
    s.setFloat("volume", 0.5f);
    s.setString("name", "ok");
    LogCapture log;
    // JSON has no number for NaN or infinity. The library would print null, which is not a number
    // when read back, so one such value could cost the whole file.
    s.setFloat("volume", std::numeric_limits<float>::quiet_NaN());
    s.setFloat("volume", std::numeric_limits<float>::infinity());
    s.setString("name", "bad \xff\xfe bytes");
    s.setInt("bad key \xc3", 1);
    EXPECT_EQ(s.getFloat("volume"), 0.5f);
    EXPECT_EQ(s.getString("name"), "ok");
    EXPECT_FALSE(s.has("bad key \xc3"));
    EXPECT_TRUE(log.contains("volume")) << log.text();
    EXPECT_TRUE(log.contains("name")) << log.text();
    ASSERT_TRUE(s.flush()) << "a refused value must not break later saves";
    EXPECT_EQ(Settings(folder()).getFloat("volume"), 0.5f);
}

TEST_F(SettingsTest, AnUnreadableFileThatCouldNotBeMovedAsideIsNeverOverwritten) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser can move files out of read-only folders";
    fs::create_directories(folder());
    writeFile(file(), "broken");
    fs::permissions(folder(), fs::perms::owner_read | fs::perms::owner_exec);
    // The store must outlive the log capture that watches its construction, because the later save
    // has to come from this very store, which knows of the file it could not move. The optional
    // lets it be built inside the inner block.
    std::optional<Settings> s;
    {
        LogCapture log;
        s.emplace(folder());
        EXPECT_TRUE(log.contains("cannot move")) << log.text();
    }
    EXPECT_EQ(readFile(file()), "broken");

    // Once the folder is writable again the next save first moves the file aside.
    fs::permissions(folder(), fs::perms::owner_all);
    s->setInt("gold", 4);
    ASSERT_TRUE(s->flush());
    EXPECT_EQ(readFile(folder() / "settings.json.corrupt-1"), "broken");
    // A save normally turns the previous settings.json into the backup. Here that file is broken
    // and has to go to the numbered copy instead.
    EXPECT_FALSE(fs::exists(backup())) << "the broken file must not become the backup";
    EXPECT_EQ(Settings(folder()).getInt("gold"), 4);
}
