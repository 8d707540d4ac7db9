/*
 * Checks how AtomicFile replaces, reads and sets aside a file, each test in a temporary folder of
 * its own. A write goes through a .tmp copy beside the target, so a failure there leaves the
 * earlier content readable. Failures are explained in the reason string that the caller passes in.
 */
#include "engine/settings/AtomicFile.h"

#include "tests/engine/support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;

TEST(AtomicFileTest, WriteReplacesTheFileAndLeavesNoTemporaryCopy) {
    enginetest::TempFolder dir;
    const fs::path file = dir.path() / "notifications.json";
    std::string reason;
    ASSERT_TRUE(AtomicFile::write(file, "first", reason)) << reason;
    ASSERT_TRUE(AtomicFile::write(file, "second", reason)) << reason;

    std::string text;
    EXPECT_EQ(AtomicFile::read(file, text, reason), AtomicFile::ReadOutcome::Loaded);
    EXPECT_EQ(text, "second");
    EXPECT_FALSE(fs::exists(dir.path() / "notifications.json.tmp"));
    // The mask drops the set-id and sticky bits, leaving the nine access bits, which must be
    // exactly 0600.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(AtomicFileTest, AFailedWriteLeavesThePreviousFileAndSaysWhy) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    enginetest::TempFolder dir;
    const fs::path file = dir.path() / "notifications.json";
    std::string reason;
    ASSERT_TRUE(AtomicFile::write(file, "kept", reason));
    // Without write permission the folder takes no new entries, so the .tmp copy cannot be
    // created. The existing file keeps its own write permission, so a write straight into it would
    // have succeeded.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);

    EXPECT_FALSE(AtomicFile::write(file, "lost", reason));
    EXPECT_NE(reason.find("notifications.json.tmp"), std::string::npos) << reason;
    // Makes the folder writable again, so that its entries can be removed.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(enginetest::readFile(file), "kept");
}

TEST(AtomicFileTest, SetAsideTakesTheFirstFreeNumberAndKeepsTheContent) {
    enginetest::TempFolder dir;
    const fs::path file = dir.path() / "notifications.json";
    // Number 1 is already taken, so the broken file must become corrupt-2 and leave the older copy
    // alone.
    enginetest::writeFile(dir.path() / "notifications.json.corrupt-1", "older");
    enginetest::writeFile(file, "broken");
    std::string reason;
    const fs::path aside = AtomicFile::setAside(file, reason);
    EXPECT_EQ(aside, dir.path() / "notifications.json.corrupt-2") << reason;
    EXPECT_EQ(enginetest::readFile(aside), "broken");
    EXPECT_EQ(enginetest::readFile(dir.path() / "notifications.json.corrupt-1"), "older");
    EXPECT_FALSE(fs::exists(file));
}

TEST(AtomicFileTest, ReadTellsAMissingFileFromOneThatIsNotAFile) {
    enginetest::TempFolder dir;
    std::string text, reason;
    EXPECT_EQ(AtomicFile::read(dir.path() / "none.json", text, reason),
              AtomicFile::ReadOutcome::Missing);
    // Something does exist at this path, so the outcome is Bad, not Missing.
    fs::create_directory(dir.path() / "folder.json");
    EXPECT_EQ(AtomicFile::read(dir.path() / "folder.json", text, reason),
              AtomicFile::ReadOutcome::Bad);
    EXPECT_EQ(reason, "not a regular file");
}

} // namespace
