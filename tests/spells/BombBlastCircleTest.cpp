// The ready bomb's blast circle, drawn on the road point of the open spell menu so a player
// sees which enemies the bomb would hit.

#include "SpellFixture.h"

#include "engine/physics/CircleCollider2D.h"

namespace {
// One set of owned upgrades and the blast radius it must lead to.
struct BlastCase {
    const char* name;
    // Records of {id, level}. Id 0 is the bomb's; another id, as in {3, 2}, must not change the
    // radius.
    std::vector<UpgradePlayerData> owned;
    float factor; ///< the bomb's blast radius, times its template's
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BlastCase. Without it a failure prints the parameter as raw bytes.
void PrintTo(const BlastCase& c, std::ostream* os) {
    *os << c.name;
}
} // namespace

class BombBlastCircle : public SpellFixture, public ::testing::WithParamInterface<BlastCase> {
protected:
    engine::GameObject* circle() { return spells->_SpellMenu->find("BlastCircle"); }
    // Asks the whole parent chain, because a closed menu hides the circle whatever the circle's
    // own flag says. A circle that is not found counts as not shown.
    bool circleShown() { return circle() && circle()->activeInHierarchy(); }
};

TEST_P(BombBlastCircle, TheReadyBombsMenuShowsItsBlastCircleAtTheRoadPoint) {
    const BlastCase& c = GetParam();
    const engine::Template& bomb = engine::TemplateRef("templates/spells/bomb").get();
    // Measured from the template's prototype, so a new radius in the template needs no change
    // here.
    const float radius = c.factor * bomb.prototype->get<engine::CircleCollider2D>()->radius;
    gm->PlayerData().ListUpgradePlayerData = c.owned;
    coolDown();
    EXPECT_FALSE(circleShown()) << "no circle before the menu opens";
    h.tapWorld(kRoadPoint);
    ASSERT_TRUE(spells->_SpellMenu->activeInHierarchy());
    ASSERT_TRUE(circleShown());
    EXPECT_NEAR(circle()->transform.position().x, kRoadPoint.x, 0.02f);
    EXPECT_NEAR(circle()->transform.position().y, kRoadPoint.y, 0.02f);
    // 1000 px = 10 units at scale 1: scale 0.2 x radius covers the circle.
    EXPECT_NEAR(circle()->transform.localScale.x, 0.2f * radius, 1e-5f);
    EXPECT_NEAR(spells->bombBlastRadius(), radius, 1e-5f);

    h.tapWorld(at(bombItem()));
    const auto bombs = tagged("Spell");
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_NEAR(bombs.front()->get<engine::CircleCollider2D>()->radius, radius, 1e-5f)
        << "the circle shown is the dropped bomb's own";
    // The drop has closed the menu, but the hidden circle keeps its last scale and can still be
    // measured.
    EXPECT_NEAR(circle()->transform.localScale.x,
                0.2f * bombs.front()->get<engine::CircleCollider2D>()->radius, 1e-5f);
    EXPECT_FALSE(circleShown()) << "gone with the menu";
}

// The widening is one step and does not grow with the level: level 0 gives 1.0, the same as no
// record, while levels 1 and 2 both give 1.1.
INSTANTIATE_TEST_SUITE_P(
    Bomb, BombBlastCircle,
    ::testing::Values(BlastCase{"WithoutAnUpgrade", {}, 1.0f},
                      BlastCase{"AtUpgradeLevelZero", {{0, 0}}, 1.0f},
                      BlastCase{"AtUpgradeLevelOneTenPercentWider", {{0, 1}, {3, 2}}, 1.1f},
                      BlastCase{"AtUpgradeLevelTwo", {{0, 2}}, 1.1f}),
    [](const ::testing::TestParamInfo<BlastCase>& info) { return info.param.name; });

// A TEST_F on this parameterised fixture runs once and has no parameter, so GetParam() must not be
// called in it.
TEST_F(BombBlastCircle, NoCircleWhileTheBombCoolsDownItAppearsWhenReadyAndGoesWithTheMenu) {
    gm->PlayerData().ListUpgradePlayerData = {{0, 0}};
    // Starts the cooldown without waiting for it, unlike coolDown(), so the menu opens over a bomb
    // that is not ready.
    spells->enableSpellIBombCD();
    h.tapWorld(kRoadPoint);
    h.step();
    ASSERT_TRUE(spells->_SpellMenu->activeInHierarchy());
    EXPECT_FALSE(circleShown()) << "a cooling bomb shows no blast";
    h.run(2.1f);
    ASSERT_TRUE(spells->EnableBomb());
    EXPECT_TRUE(circleShown()) << "the bomb became ready while the menu stood open";
    h.tapWorld(at(site(2))); // a free site: the build menu replaces the spell menu
    EXPECT_FALSE(spells->_SpellMenu->activeInHierarchy());
    EXPECT_FALSE(circleShown());
}

TEST_F(BombBlastCircle, PictureOfTheBlastCircleOnTheRoad) {
    gm->PlayerData().ListUpgradePlayerData = {{0, 0}};
    for (int i = 0; i < 4; ++i) {
        // The offsets -1.5, -0.6, 0.3 and 1.2 put the enemies at x = -2.7, -1.8, -0.9 and 0.0, all
        // on the road stretch from -3 to 0.6.
        const engine::Vec2 p = kRoadPoint + engine::Vec2{-1.5f + 0.9f * i, 0.0f};
        hold(spawn(i % 2, 5000.0f, &p));
    }
    coolDown();
    h.tapWorld(kRoadPoint);
    h.step(2);
    shot("bomb_blast_circle");
}
