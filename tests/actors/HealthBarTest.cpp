// The health record and the bar that shows it.

#include "actors/HealthBar.h"
#include "actors/ActorTypes.h"
#include "actors/HealthSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/harness/Harness.h"
#include "screens/SceneryTypes.h"

#include <gtest/gtest.h>

// Checks how a health record and its bar work together: the record lowers its health, stops at
// zero and calls its listeners, and a bar tied to it by Setup rescales its "Bar" child on each
// change. Setup has to come before the damage for the bar to follow it. The record belongs to the
// test and the bar to the scene, so either can go first, and the last test destroys the bar while
// its record is still in use.
TEST(HealthSystemTest, StartsFullAndNeverFallsBelowZero) {
    HealthSystem s(8.0f);
    EXPECT_EQ(s.healthMax, 8.0f);
    EXPECT_EQ(s.health, 8.0f);
    int raised = 0;
    s.OnHealthChanged.push_back([&raised](HealthSystem&, const HealthChangedArgs&) { ++raised; });
    s.Damage(3.0f);
    EXPECT_EQ(s.health, 5.0f);
    s.Damage(20.0f);
    EXPECT_EQ(s.health, 0.0f);
    EXPECT_EQ(s.healthMax, 8.0f);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(s.fraction(), 0.0f);
}

class HealthBarTest : public ::testing::Test {
protected:
    engine::Harness h;
    void SetUp() override {
        registerActorTypes();
        registerSceneryTypes(); // the level files carry their scenery
    }
    engine::GameObject* makeBar() {
        return h.scene().instantiate(engine::TemplateRef("templates/actors/HealthBar"),
                                     engine::Vec3{0, 0, 0});
    }
};

// Setup sets the fill at once, before any change. Losing 1 of 4 leaves 3 / 4, an x scale of 0.75;
// the hit of 10 stops at zero health, so the scale ends at 0 and never turns negative, which would
// mirror the fill.
TEST_F(HealthBarTest, ItsBarShowsTheShareOfHealthLeftAfterEveryChange) {
    engine::GameObject* bar = makeBar();
    HealthSystem s(4.0f);
    bar->get<HealthBar>()->Setup(s);
    engine::GameObject* fill = bar->find("Bar");
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->transform.localScale, (engine::Vec3{1, 1, 0}));
    s.Damage(1.0f);
    EXPECT_EQ(fill->transform.localScale, (engine::Vec3{0.75f, 1, 0}));
    s.Damage(10.0f);
    EXPECT_EQ(fill->transform.localScale, (engine::Vec3{0, 1, 0}));
}

TEST_F(HealthBarTest, ARecordThatOutlivesItsBarRaisesNothingIntoIt) {
    engine::GameObject* bar = makeBar();
    HealthSystem s(4.0f);
    bar->get<HealthBar>()->Setup(s);
    h.scene().destroy(bar);
    // Lets the destruction take effect before the record changes, so the damage below reaches a
    // record whose bar is gone.
    h.step();
    s.Damage(1.0f); // must not touch the destroyed bar
    EXPECT_EQ(s.health, 3.0f);
}
