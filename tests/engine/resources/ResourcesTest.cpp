/*
 * Checks that resource paths stay confined to a content root, using a real folder tree with links
 * that is built anew for each test. Some of the links stay inside the root, others lead outside or
 * nowhere. The tests make a Resources on that root and compare its three ways in: for a refused
 * path resolve logs an error and gives no value, loadText throws ContentError and exists answers
 * false.
 */
#include "engine/resources/Resources.h"

#include "tests/engine/support/LogCapture.h"
#include "tests/engine/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::LogCapture;
using enginetest::TempFolder;
using enginetest::writeFile;
namespace fs = std::filesystem;

namespace {

/// A content root with a few files and links, beside an outside folder and a sibling
/// whose name starts with the root's name.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Links in the temporary path are resolved up front, because resolve follows links and its
        // result is compared with a path built from root.
        root = fs::weakly_canonical(temp.path()) / "content";
        writeFile(root / "a.txt", "alpha");
        writeFile(root / "dir" / "b.txt", "beta");
        writeFile(temp.path() / "outside" / "secret.txt", "secret");
        // A plain text prefix test would take content-extra for a part of content.
        writeFile(temp.path() / "content-extra" / "x.txt", "sibling");
        fs::create_directory_symlink(temp.path() / "outside", root / "outlink");
        fs::create_symlink(temp.path() / "outside" / "secret.txt", root / "outfile");
        // A relative target counts from the link's own folder, so this leads out of content
        // although the requested name holds no "..".
        fs::create_symlink("../content-extra/x.txt", root / "sibling");
        fs::create_directory_symlink("dir", root / "inlink");
        // later.txt is never created, so this link has no target. Unlike the merely missing
        // not/yet/there.txt, such a path is refused.
        fs::create_symlink(temp.path() / "outside" / "later.txt", root / "dangling");
    }

    TempFolder temp;
    fs::path root;
};

} // namespace

TEST_F(ResourcesTest, ResolvesOnlyPathsThatStayInsideTheRoot) {
    struct Case {
        std::string path;
        bool accepted;
        std::string file;   // for accepted paths: the file below the root
        std::string reason; // for refused paths: part of the logged reason
    };
    // A ".." part is refused even in dir/../a.txt, which would end inside the root. The length 14
    // in the last case keeps the characters after the NUL; without it the string would stop at
    // a.txt, which is accepted.
    const std::vector<Case> cases = {
        {"a.txt", true, "a.txt", ""},
        {"dir/b.txt", true, "dir/b.txt", ""},
        {"./a.txt", true, "a.txt", ""},
        {"dir//b.txt", true, "dir/b.txt", ""},
        {"inlink/b.txt", true, "dir/b.txt", ""},
        {"not/yet/there.txt", true, "not/yet/there.txt", ""},
        {"../x", false, "", "\"..\""},
        {"/etc/passwd", false, "", "absolute"},
        {"a/../../x", false, "", "\"..\""},
        {"dir/../a.txt", false, "", "\"..\""},
        {"..", false, "", "\"..\""},
        {"outlink/secret.txt", false, "", "outside the root"},
        {"outlink", false, "", "outside the root"},
        {"outfile", false, "", "outside the root"},
        {"sibling", false, "", "outside the root"},
        {"dangling", false, "", "symbolic link to nothing"},
        {"", false, "", "empty"},
        {".", false, "", "root itself"},
        {std::string("a.txt\0/../../x", 14), false, "", "NUL"},
    };
    Resources resources(root);
    for (const auto& c : cases) {
        SCOPED_TRACE("path: " + c.path);
        LogCapture log;
        auto file = resources.resolve(c.path);
        EXPECT_EQ(file.has_value(), c.accepted);
        // EXPECT_EQ does not stop the test, so file is checked again before it is dereferenced.
        if (c.accepted && file) {
            EXPECT_EQ(*file, root / c.file);
            EXPECT_TRUE(log.text().empty()) << log.text();
        }
        // The log is read before loadText and exists run, so these messages come from resolve
        // alone.
        if (!c.accepted) {
            EXPECT_TRUE(log.contains("[error]")) << log.text();
            EXPECT_TRUE(log.contains(c.reason)) << log.text();
            EXPECT_THROW(resources.loadText(c.path), ContentError);
            EXPECT_FALSE(resources.exists(c.path));
        }
    }
}

TEST_F(ResourcesTest, ARootGivenThroughALinkOrWithATrailingSeparatorStillConfines) {
    fs::create_directory_symlink(root, temp.path() / "rootlink");
    // Appending an empty path adds the trailing separator, giving content/.
    for (const fs::path& given :
         {fs::path(temp.path() / "rootlink"), fs::path(temp.path() / "content" / "")}) {
        SCOPED_TRACE(given.string());
        Resources resources(given);
        EXPECT_EQ(resources.loadText("dir/b.txt"), "beta");
        EXPECT_FALSE(resources.resolve("outlink/secret.txt"));
        EXPECT_FALSE(resources.resolve("../outside/secret.txt"));
    }
}

TEST_F(ResourcesTest, LoadTextReturnsTheWholeFileUnchanged) {
    // The CRLF, the two-byte UTF-8 character and the missing last newline would each show a
    // conversion on the way.
    const std::string bytes = "line one\r\nline \xc3\xa7 two\n\nno final newline";
    writeFile(root / "I18n" / "en.txt", bytes);
    writeFile(root / "empty.txt", "");
    Resources resources(root);
    EXPECT_EQ(resources.loadText("I18n/en.txt"), bytes);
    EXPECT_EQ(resources.loadText("empty.txt"), "");
}

TEST_F(ResourcesTest, LoadTextErrorsNameThePathAndTheReason) {
    struct Case {
        std::string path;
        std::string reason;
    };
    // The folder dir resolves and exists, yet it cannot be loaded as text.
    const std::vector<Case> cases = {
        {"missing.txt", "not found"},
        {"dir", "not a regular file"},
        {"../outside/secret.txt", "\"..\""},
        {"outfile", "outside the root"},
    };
    Resources resources(root);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            resources.loadText(c.path);
            ADD_FAILURE() << "no ContentError";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("'" + c.path + "'"), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

TEST_F(ResourcesTest, ExistsIsTrueOnlyForPresentResourcesInsideTheRoot) {
    Resources resources(root);
    EXPECT_TRUE(resources.exists("a.txt"));
    EXPECT_TRUE(resources.exists("dir"));
    EXPECT_FALSE(resources.exists("missing.txt"));
    EXPECT_FALSE(resources.exists("outlink/secret.txt")) << "present, but outside";
}
