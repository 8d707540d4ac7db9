// The designers' table of the stage hero (content/stage/hero.md) says what the hero template
// holds and what those numbers give: every "Hero template" row is the template's own value,
// every "What they give" row follows from them by its formula, and the level limits stay
// inside what the hero can do. A drifted number fails naming its table, row and column.

#include "StageTable.h"
#include "ContentJson.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = GATEHOLD_CONTENT_DIR;
constexpr const char* kHeroTemplate = "templates/stage/Hero";
constexpr double kTolerance = 0.01; ///< the table writes two decimals

using contentjson::component;

TEST(StageTable, TemplateRowsAreTheHeroTemplatesValues) {
    const stage_table::Table table = stage_table::read(kContent / "stage" / "hero.md");
    const auto rows = table.rows("Hero template");
    ASSERT_FALSE(rows.empty()) << "content/stage/hero.md: no rows under \"## Hero template\"";
    const json hero = contentjson::read(kContent / (std::string(kHeroTemplate) + ".json"));
    // Defaults of the engine's Rigidbody2D when the template leaves a field out.
    const std::map<std::string, double> bodyDefaults = {{"mass", 1.0}, {"gravityScale", 1.0}};
    for (const auto& row : rows) {
        const std::string field = row.at("Field");
        const std::string type = row.at("Component");
        SCOPED_TRACE("hero.md, table \"Hero template\", row \"" + field + "\"");
        const json* c = component(hero, type);
        ASSERT_NE(c, nullptr) << kHeroTemplate << ".json has no " << type
                              << " on its root; fix the row's Component column";
        double actual = 0.0;
        if (c->contains(field))
            actual = (*c)[field].get<double>();
        else if (type == "Rigidbody2D" && bodyDefaults.count(field))
            actual = bodyDefaults.at(field);
        else
            FAIL() << kHeroTemplate << ".json: " << type << " sets no \"" << field << "\"";
        EXPECT_NEAR(stage_table::number(row, "Value"), actual, 1e-6)
            << "column Value: the table says " << row.at("Value") << ", the template holds "
            << actual << "; write the template's value into content/stage/hero.md";
    }
}

TEST(StageTable, WhatTheyGiveFollowsFromTheTemplateRows) {
    const stage_table::Table table = stage_table::read(kContent / "stage" / "hero.md");
    const stage_table::Hero hero = stage_table::hero(table);
    const double expected[] = {hero.takeOffSpeed(), hero.jumpHeight(), hero.airTime(),
                               hero.longestJump()};
    const char* names[] = {"Take-off speed", "Jump height", "Time in the air", "Longest jump"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(std::string("hero.md, table \"What they give\", row \"") + names[i] + "\"");
        const auto* row = table.find("What they give", "Quantity", names[i]);
        ASSERT_NE(row, nullptr) << "the row is missing";
        EXPECT_NEAR(stage_table::number(*row, "Value"), expected[i], kTolerance)
            << "column Value: the formula in column How gives " << expected[i];
    }
}

TEST(StageTable, LevelLimitsStayInsideWhatTheHeroCanDo) {
    const stage_table::Table table = stage_table::read(kContent / "stage" / "hero.md");
    const stage_table::Hero hero = stage_table::hero(table);
    const stage_table::Limits limits = stage_table::limits(table);
    EXPECT_LT(limits.highestStep, hero.jumpHeight() - 0.3)
        << "hero.md, table \"Level limits\", row \"Highest step up\", column Value: leave the "
           "hero some room above the step (jump height "
        << hero.jumpHeight() << ")";
    EXPECT_LE(limits.widestGap, 0.65 * hero.longestJump())
        << "hero.md, table \"Level limits\", row \"Widest gap\", column Value: more than a new "
           "player can clear (longest jump "
        << hero.longestJump() << ")";
    EXPECT_GT(limits.lowestSurface, -0.2)
        << "hero.md, table \"Level limits\", row \"Lowest surface\": the fall line is -0.2";
}

} // namespace
