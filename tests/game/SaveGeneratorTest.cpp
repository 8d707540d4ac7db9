/*
 * Runs the save generator into temporary folders and checks its return code, the record it writes
 * and the files it leaves, then checks how the enemy catalogue reads the boss flag from template
 * files. Since the shipped record is compared with fresh output, a change in what the generator
 * writes also needs a regenerated file.
 */
#include "game/SaveGenerator.h"

#include "game/EnemyCatalogue.h"
#include "game/PlayerData.h"
#include "tests/game/TestFolder.h"

#include <gtest/gtest.h>

namespace {
const std::filesystem::path kContent = GATEHOLD_CONTENT_DIR;
}

TEST(SaveGenerator, TheShippedInitialRecordIsTheGeneratorsOutput) {
    TestFolder folder;
    ASSERT_EQ(runGenerateSave(folder / "quorInit.json", false), 0);
    // Compared inside EXPECT_TRUE so that a failure prints the hint and not two whole files.
    EXPECT_TRUE(readFile(kContent / "quorInit.json") == readFile(folder / "quorInit.json"))
        << "content/quorInit.json is out of date: regenerate it with "
           "'gatehold_generate_save content/quorInit.json'";
}

TEST(SaveGenerator, WritesAValidNormalOrTestRecord) {
    for (bool testMode : {false, true}) {
        TestFolder folder;
        ASSERT_EQ(runGenerateSave(folder / "save.json", testMode), 0);
        const PlayerData p = PlayerData::fromJsonText(readFile(folder / "save.json"));
        EXPECT_EQ(p.GameVersion, 1.94);
        EXPECT_EQ(p.TotalMoney, testMode ? 2000 : 0);
        ASSERT_EQ(p.GameWorlds.ListWorlds.at(0).ListLevels.size(), 15u);
        // Index 14 is the last of the fifteen levels: locked in a normal record, open in a test
        // record.
        EXPECT_EQ(p.GameWorlds.ListWorlds[0].ListLevels[14].Locked, !testMode);
        // Only the record is written next to it; the throw-away settings are gone.
        std::size_t files = 0;
        for (auto& e : std::filesystem::directory_iterator(folder.path())) {
            (void)e;
            ++files;
        }
        EXPECT_EQ(files, 1u);
    }
}

TEST(SaveGenerator, FailsWithoutWritingWhenTheTargetOrTheTemplatesAreMissing) {
    TestFolder folder;
    // The parent folder does not exist and is not created for the caller, so the run returns 1.
    EXPECT_EQ(runGenerateSave(folder / "missing" / "save.json", false), 1);
    EXPECT_EQ(runGenerateSave(folder / "save.json", false, folder / "no-content"), 1);
    // Looks at the second run, whose target folder exists: missing templates must be noticed
    // before a file is created there.
    EXPECT_FALSE(std::filesystem::exists(folder / "save.json"));
}

TEST(EnemyCatalogue, TheShippedTemplatesEightToFourteenAreTheBosses) {
    const auto enemies = EnemyCatalogue::load(engine::Resources(kContent));
    ASSERT_EQ(enemies.size(), 15u);
    for (int id = 0; id < 15; ++id) {
        EXPECT_EQ(enemies[std::size_t(id)].isBoss, id >= 8) << id;
        EXPECT_EQ(enemies[std::size_t(id)].path, "templates/enemies/enemy_" + std::to_string(id));
    }
}

TEST(EnemyCatalogue, ABadBossFieldIsAContentErrorNamingTheFile) {
    TestFolder content;
    content.write("templates/enemies/enemy_0.json",
                  R"({"components":[{"type":"EnemyDefense","isBoss":"yes"}]})");
    try {
        // With 1 as the second argument a single template file is enough for the load.
        EnemyCatalogue::load(engine::Resources(content.path()), 1);
        ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
        // The message must name both the file and the field, so that whoever edits the content can
        // find the mistake.
        EXPECT_NE(std::string(e.what()).find("enemy_0.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("isBoss"), std::string::npos) << e.what();
    }
    // Replaces the bad template. One without an EnemyDefense component loads without error and is
    // not a boss.
    content.write("templates/enemies/enemy_0.json", R"({"components":[{"type":"Other"}]})");
    EXPECT_FALSE(EnemyCatalogue::load(engine::Resources(content.path()), 1)[0].isBoss);
}
