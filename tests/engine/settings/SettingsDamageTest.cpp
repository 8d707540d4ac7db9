// Settings files damaged or tampered with: every start goes on, the damaged file is set aside
// whole under its own bytes, and the backup copy is tried first and never written over.

#include "engine/settings/Settings.h"

#include "tests/engine/support/LogCapture.h"
#include "tests/engine/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::LogCapture;
using enginetest::readFile;
using enginetest::TempFolder;
using enginetest::writeFile;
namespace fs = std::filesystem;

namespace {

std::string fileWithGold(int gold) {
    return R"({"version": 1, "values": {"gold": {"int": )" + std::to_string(gold) + "}}}";
}

struct Damage {
    const char* name;
    std::string text;
    const char* mention; ///< part of the logged reason
};

std::vector<Damage> damagedFiles() {
    return {
        {"float beyond a double", R"({"version": 1, "values": {"v": {"float": 1e400}}})",
         "number overflow parsing '1e400' (at /values/v/float)"},
        {"int beyond a double", R"({"version": 1, "values": {"gold": {"int": -1e400}}})",
         "(at /values/gold/int)"},
        {"deep nesting",
         R"({"version": 1, "values": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 64"},
        {"one damaged character", R"({"version": 1, "values": {"gold": {"int": 5}})",
         "not valid JSON"},
        {"int beyond an int", R"({"version": 1, "values": {"gold": {"int": 4294967296}}})",
         "/values/gold"},
    };
}

} // namespace

TEST(SettingsDamage, ADamagedFileIsSetAsideWholeAndTheBackupIsUsedAndKept) {
    for (const Damage& d : damagedFiles()) {
        TempFolder temp;
        const fs::path folder = temp.path() / "data";
        const fs::path file = folder / "settings.json";
        const fs::path backup = folder / "settings.json.bak";
        writeFile(file, d.text);
        writeFile(backup, fileWithGold(77));
        LogCapture log;
        {
            Settings s(folder);
            EXPECT_EQ(s.getInt("gold"), 77) << d.name;
            EXPECT_EQ(s.source(), Settings::Source::Backup) << d.name;
            s.setInt("gold", 78);
            ASSERT_TRUE(s.flush()) << d.name;
        }
        EXPECT_NE(log.text().find(file.string()), std::string::npos) << d.name;
        EXPECT_NE(log.text().find(d.mention), std::string::npos) << d.name << "\n" << log.text();
        EXPECT_EQ(readFile(folder / "settings.json.corrupt-1"), d.text) << d.name;
        // The first save after the damage leaves the good backup as it was.
        EXPECT_EQ(readFile(backup), fileWithGold(77)) << d.name;
        EXPECT_EQ(Settings(folder).getInt("gold"), 78) << d.name;
    }
}

TEST(SettingsDamage, ADamagedFileWithoutABackupStartsEmptyAndIsStillKept) {
    for (const Damage& d : damagedFiles()) {
        TempFolder temp;
        const fs::path folder = temp.path() / "data";
        writeFile(folder / "settings.json", d.text);
        Settings s(folder);
        EXPECT_FALSE(s.has("gold")) << d.name;
        EXPECT_EQ(s.source(), Settings::Source::None) << d.name;
        EXPECT_EQ(readFile(folder / "settings.json.corrupt-1"), d.text) << d.name;
        EXPECT_TRUE(s.flush()) << d.name;
        EXPECT_FALSE(fs::exists(folder / "settings.json.bak")) << d.name;
    }
}

TEST(SettingsDamage, AFileItsUserCannotUseIsSetAsideAndTheBackupLoadedInItsPlace) {
    TempFolder temp;
    const fs::path folder = temp.path() / "data";
    const fs::path file = folder / "settings.json";
    const fs::path backup = folder / "settings.json.bak";
    writeFile(file, fileWithGold(1));
    writeFile(backup, fileWithGold(2));
    Settings s(folder);
    ASSERT_EQ(s.source(), Settings::Source::File);

    // The file's content is refused: its backup comes in, the file itself is kept aside.
    EXPECT_TRUE(s.setAsideLoaded("the record is damaged"));
    EXPECT_EQ(s.source(), Settings::Source::Backup);
    EXPECT_EQ(s.getInt("gold"), 2);
    EXPECT_EQ(readFile(folder / "settings.json.corrupt-1"), fileWithGold(1));
    EXPECT_FALSE(fs::exists(file));

    // The backup refused as well: it is kept aside too and the store is empty.
    EXPECT_FALSE(s.setAsideLoaded("its record is damaged too"));
    EXPECT_EQ(s.source(), Settings::Source::None);
    EXPECT_FALSE(s.has("gold"));
    EXPECT_EQ(readFile(folder / "settings.json.bak.corrupt-1"), fileWithGold(2));

    // Nothing left to set aside; saving writes a new file and no backup of failed data.
    EXPECT_FALSE(s.setAsideLoaded("again"));
    s.setInt("gold", 3);
    ASSERT_TRUE(s.flush());
    EXPECT_FALSE(fs::exists(backup));
    EXPECT_EQ(Settings(folder).getInt("gold"), 3);
}
