// Walking directions: their animation names, how content writes them, and the direction of
// a stretch of road.

#include "actors/AnimationWalkPosition.h"
#include "actors/ActorTypes.h"
#include "actors/WayPoint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/harness/Harness.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(AnimationWalkPositionTest, ValuesAndNamesAreThoseOfTheWalkingBooleans) {
    struct Row {
        AnimationWalkPosition p;
        int value;
        const char* name;
    };
    // Each row goes both ways, value and name out of the enumerator and the enumerator back from
    // each, so the two lookups cannot drift apart.
    for (const Row& r : {Row{AnimationWalkPosition::FRONT_LEFT, 0, "FRONT_LEFT"},
                         Row{AnimationWalkPosition::BLACK_LEFT, 1, "BLACK_LEFT"},
                         Row{AnimationWalkPosition::BLACK_RIGHT, 2, "BLACK_RIGHT"},
                         Row{AnimationWalkPosition::FRONT_RIGHT, 3, "FRONT_RIGHT"},
                         Row{AnimationWalkPosition::NONE, 4, "NONE"}}) {
        EXPECT_EQ(static_cast<int>(r.p), r.value);
        EXPECT_STREQ(animationWalkPositionName(r.p), r.name);
        EXPECT_EQ(animationWalkPositionFromName(r.name), r.p);
        EXPECT_EQ(animationWalkPositionFromNumber(r.value), r.p);
    }
    // The names spell BLACK, so BACK_LEFT finds nothing. Nothing found is a result of its own,
    // apart from FRONT_LEFT, whose value is 0.
    EXPECT_FALSE(animationWalkPositionFromName("BACK_LEFT"));
    EXPECT_FALSE(animationWalkPositionFromNumber(5));
}

TEST(AnimationWalkPositionTest, AStretchOfRoadGivesTheDirectionOfItsHeading) {
    struct Row {
        engine::Vec2 to;
        AnimationWalkPosition expected;
    };
    // The rows with a zero settle the ties: straight left goes with down-left, straight up with
    // up-right, and straight down or right with down-right. Every stretch starts at (3, 2), so
    // {-1, -1} ends at (2, 1), and only the difference between the points may decide.
    for (const Row& r : {Row{{-1, -1}, AnimationWalkPosition::FRONT_LEFT},
                         Row{{-1, 0}, AnimationWalkPosition::FRONT_LEFT},
                         Row{{-1, 1}, AnimationWalkPosition::BLACK_LEFT},
                         Row{{1, 1}, AnimationWalkPosition::BLACK_RIGHT},
                         Row{{0, 1}, AnimationWalkPosition::BLACK_RIGHT},
                         Row{{1, -1}, AnimationWalkPosition::FRONT_RIGHT},
                         Row{{1, 0}, AnimationWalkPosition::FRONT_RIGHT},
                         Row{{0, -1}, AnimationWalkPosition::FRONT_RIGHT},
                         Row{{0, 0}, AnimationWalkPosition::NONE}})
        EXPECT_EQ(walkPositionForHeading({3, 2}, engine::Vec2{3, 2} + r.to), r.expected)
            << r.to.x << ", " << r.to.y;
}

class WayPointContentTest : public ::testing::Test {
protected:
    engine::Harness h;
    void SetUp() override { registerActorTypes(); }
    // Builds a one-object template with the given direction and hands it to the scene, which owns
    // it from then on; the returned pointer is good while the harness's scene keeps the object.
    WayPoint* load(const nlohmann::json& value) {
        nlohmann::json o = {
            {"name", "P"},
            {"components", {{{"type", "WayPoint"}, {"animationWalkPosition", value}}}}};
        // "test.json" is the source name the builder is given; the error test looks for it in the
        // message.
        auto trees = h.engine().templates().build(nlohmann::json::array({o}), "test.json", "");
        engine::GameObject* p = h.scene().adopt(std::move(trees.front()));
        return p->get<WayPoint>();
    }
};

TEST_F(WayPointContentTest, ADirectionIsWrittenByNameOrNumber) {
    EXPECT_EQ(load("BLACK_RIGHT")->animationWalkPosition, AnimationWalkPosition::BLACK_RIGHT);
    EXPECT_EQ(load(3)->animationWalkPosition, AnimationWalkPosition::FRONT_RIGHT);
}

TEST_F(WayPointContentTest, AnUnknownDirectionIsReportedWithTheChoices) {
    // Caught by hand because the message is checked too: it has to name the source, offer a valid
    // choice and quote the rejected value.
    try {
        load("UP");
        FAIL() << "no error";
    } catch (const engine::ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("test.json"), std::string::npos) << what;
        EXPECT_NE(what.find("FRONT_LEFT"), std::string::npos) << what;
        EXPECT_NE(what.find("\"UP\""), std::string::npos) << what;
    }
}
