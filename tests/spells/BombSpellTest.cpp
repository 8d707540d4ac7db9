// The bomb spell as a player uses it on the level field of level 1: the spell menu on a
// road, the bomb item that works only once the cooldown gauge is full, the blast, and the
// gauge with its "0.00" label.

#include "SpellFixture.h"

#include "engine/physics/CircleCollider2D.h"
#include "spells/SpellBombAction.h"

#include <regex>

namespace {
/// Grass away from every road and build site.
const engine::Vec2 kGrass{5.8f, 3.0f};
} // namespace

class BombSpell : public SpellFixture {
protected:
    // The item shows whether it can be used by swapping its sprite, so the tests compare the
    // sprite's path.
    std::string itemSprite() { return bombItem()->get<engine::SpriteRenderer>()->sprite; }
};

TEST_F(BombSpell, ARoadTapOpensTheMenuThereAndGrassDoesNot) {
    // Grass is tapped first, while the menu is still closed; after the road tap an open menu would
    // prove nothing about the grass.
    h.tapWorld(kGrass);
    EXPECT_FALSE(spells->_SpellMenu->activeSelf());
    h.tapWorld(kRoadPoint);
    ASSERT_TRUE(spells->_SpellMenu->activeSelf());
    EXPECT_NEAR(spells->_SpellMenu->transform.position().x, kRoadPoint.x, 0.02f);
    EXPECT_NEAR(spells->_SpellMenu->transform.position().y, kRoadPoint.y, 0.02f);
    EXPECT_EQ(spells->_TileSelected->tag, "Path");
}

TEST_F(BombSpell, WhileCoolingDownTheItemIsDisabledAndDropsNoBomb) {
    spells->enableSpellIBombCD();
    h.tapWorld(kRoadPoint);
    h.step();
    EXPECT_EQ(itemSprite(), "art/ui/spell_bomb_disableBuy.svg");
    // The grey sprite alone would not prove that the item is dead, so it is tapped as well and the
    // field is searched for a bomb.
    h.tapWorld(at(bombItem()));
    h.step();
    EXPECT_TRUE(tagged("Spell").empty());
}

TEST_F(BombSpell, AFullGaugeMakesTheBombReadyAndTheItemDropsIt) {
    coolDown();
    EXPECT_TRUE(spells->spellMenuBombParticle.exists());
    EXPECT_TRUE(spells->spellMenuBombParticle->isPlaying()) << "readiness sparkles";
    h.tapWorld(kRoadPoint);
    h.step();
    EXPECT_EQ(itemSprite(), "art/ui/spell_bomb_enableBuy.svg");
    h.tapWorld(at(bombItem()));
    // Looked up right after the tap, because the bomb removes itself once it has gone off.
    const auto bombs = tagged("Spell");
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_NEAR(bombs.front()->transform.position().x, kRoadPoint.x, 0.02f);
    EXPECT_FALSE(spells->EnableBomb()) << "the cooldown starts again";
    // Shows that the drop restarted the gauge and did not merely take the readiness away.
    EXPECT_TRUE(gauge->shouldFill);
    EXPECT_FALSE(spells->_SpellMenu->activeSelf());
}

TEST_F(BombSpell, ATapOnATowerMenuItemOverARoadLeavesTheSpellMenuAlone) {
    gm->PlayerData().ListUpgradePlayerData = {{0, 0}};
    h.tapWorld(at(site(2)));
    // Move a build-menu button over the road and tap it there: the tower menu takes it.
    engine::GameObject* cannon = button("cannon_1");
    cannon->transform.setPosition(kRoadPoint);
    // One step passes between the move and the tap, so the tap meets the button at its new place.
    h.step();
    h.tapWorld(kRoadPoint);
    EXPECT_FALSE(spells->_SpellMenu->activeSelf());
}

TEST_F(BombSpell, TheBlastHurtsEveryEnemyInItsCircleOnceAndGoes) {
    // A new save's bomb record (id 0, level 0) makes it 10 % stronger: 1100.
    gm->PlayerData().ListUpgradePlayerData = {{0, 0}};
    EnemyDefense* inside = spawn(0, 5000.0f, &kRoadPoint);
    // 0.8 units to the right of the bomb is still inside the blast, while the point (-5, 1.3)
    // below is about 4.7 units away and well outside.
    const engine::Vec2 edge = kRoadPoint + engine::Vec2{0.8f, 0.0f};
    EnemyDefense* alsoInside = spawn(1, 5000.0f, &edge);
    const engine::Vec2 far{-5.0f, 1.3f};
    EnemyDefense* outside = spawn(0, 5000.0f, &far);
    hold(inside);
    hold(alsoInside);
    hold(outside);
    coolDown();
    engine::GameObject* dropped = dropBomb(kRoadPoint);
    ASSERT_NE(dropped, nullptr);
    // The bomb destroys itself during the loop below, which would leave the raw pointer dangling.
    // The handle can still be asked whether it exists.
    engine::Handle<engine::GameObject> bomb(dropped);
    EXPECT_FLOAT_EQ(bomb->get<SpellBombAction>()->attackStrength, 1100.0f);
    // The play count keeps adding up over the run, so only its growth from here says anything
    // about this blast.
    const int thunderBefore = h.engine().audio().playCount("sounds/thunder.ogg");
    // Stops as soon as the bomb is gone and gives up after 120 steps, 2 s at 60 steps a second;
    // the check after the loop then reports a bomb that stayed.
    for (int i = 0; i < 120 && bomb.exists(); ++i)
        h.step();
    EXPECT_FALSE(bomb.exists());
    // One hit leaves 5000 - 1100 = 3900; a second hit by the same blast would leave 2800.
    EXPECT_FLOAT_EQ(inside->health, 3900.0f);
    EXPECT_FLOAT_EQ(alsoInside->health, 3900.0f);
    EXPECT_FLOAT_EQ(outside->health, 5000.0f);
    EXPECT_EQ(h.engine().audio().playCount("sounds/thunder.ogg"), thunderBefore + 1)
        << "the thunder clip";
}

TEST_F(BombSpell, AnUpgradedBombHasAWiderCircle) {
    gm->PlayerData().ListUpgradePlayerData = {{0, 1}};
    // Made straight from the template, without menu or cooldown, and measured with no step in
    // between: the upgrade must be applied by the time instantiate() returns.
    engine::GameObject* bomb =
        h.scene().instantiate(engine::TemplateRef("templates/spells/bomb"), engine::Vec3{});
    // Fetched after the bomb was made, so the check also fails if the upgrade widened the shared
    // prototype instead of the copy.
    const engine::Template& t = engine::TemplateRef("templates/spells/bomb").get();
    EXPECT_NEAR(bomb->get<engine::CircleCollider2D>()->radius,
                1.1f * t.prototype->get<engine::CircleCollider2D>()->radius, 1e-4f);
}

TEST_F(BombSpell, TheGaugeCountsDownInTwoDecimalsAndEmptiesItsLabel) {
    const std::regex twoDecimals(R"(\d+\.\d\d)");
    gauge->StartFill();
    h.run(0.5f);
    const std::string shown = gaugeLabel->text;
    EXPECT_TRUE(std::regex_match(shown, twoDecimals)) << shown;
    // The gauge fills in 2 s, so after 0.5 s the label reads about 1.50 and the image is 0.5 / 2 =
    // 0.25 full.
    EXPECT_NEAR(std::stof(shown), 1.5f, 0.05f);
    EXPECT_NEAR(gauge->image->fillAmount, 0.25f, 0.02f);
    // Brings the total to 2.1 s, just past the fill time.
    h.run(1.6f);
    EXPECT_EQ(gaugeLabel->text, "");
    EXPECT_FLOAT_EQ(gauge->image->fillAmount, 1.0f);
    EXPECT_TRUE(spells->EnableBomb());
}

TEST(SpellProgressFormat, SecondsShowTwoDecimals) {
    EXPECT_EQ(SpellProgress::formatSeconds(0.0f), "0.00");
    EXPECT_EQ(SpellProgress::formatSeconds(12.5f), "12.50");
    // Rounded, not cut off: truncating 1.006 would give "1.00".
    EXPECT_EQ(SpellProgress::formatSeconds(1.006f), "1.01");
}

// A fill time of zero must not count as a cooldown that is over at once: the bomb is still not
// ready after a second.
TEST_F(BombSpell, AGaugeWithoutFillTimeNeverCompletes) {
    gauge->fillTime = 0.0f;
    gauge->StartFill();
    h.run(1.0f);
    EXPECT_FALSE(spells->EnableBomb());
}

TEST_F(BombSpell, APausedGameDoesNotCoolDown) {
    gauge->StartFill();
    engine::Time::setTimeScale(0.0f);
    // Longer than the 2 s fill time, so a gauge that ignored the time scale would be full by now.
    h.run(3.0f);
    EXPECT_FALSE(spells->EnableBomb());
    // The time scale is global, so the pause has to be lifted before the gauge can go on.
    engine::Time::setTimeScale(1.0f);
    h.run(2.1f);
    EXPECT_TRUE(spells->EnableBomb());
}

// What the blast does to an enemy that was inside the circle when the bomb fell.
enum class BeforeTheBlast { Stays, LeavesTheCircle, IsKilledByATower };

struct BlastRow {
    const char* name;
    BeforeTheBlast what;
    // Read only for an enemy that survives; the killed one is checked by its handle and the kill
    // count instead.
    bool hurtByTheBlast;
};

// Adds only the parameter interface, because BombSpell already derives from the GoogleTest base
// class and TestWithParam would bring in a second one.
class BombBlastOnAnEnemy : public BombSpell, public ::testing::WithParamInterface<BlastRow> {};

TEST_P(BombBlastOnAnEnemy, HurtsOnlyWhoIsStillInTheCircle) {
    const BlastRow& r = GetParam();
    gm->PlayerData().ListUpgradePlayerData = {{0, 0}};
    EnemyDefense* e = spawn(0, 5000.0f, &kRoadPoint);
    hold(e);
    // A killed enemy is destroyed, so after the blast it is reached through this handle and no
    // longer through e.
    engine::Handle<EnemyDefense> enemy(e);
    coolDown();
    engine::GameObject* dropped = dropBomb(kRoadPoint);
    ASSERT_NE(dropped, nullptr);
    engine::Handle<engine::GameObject> bomb(dropped);
    // Read now, because the bomb no longer exists when the damage is checked.
    const float strength = bomb->get<SpellBombAction>()->attackStrength;
    // Without these steps the enemy could leave or die before the circle had registered it, and
    // the case of a known target that is lost would go untested.
    h.step(2); // the circle has found it
    ASSERT_TRUE(bomb.exists()) << "the fuse burns longer than two frames";
    const int killed = gm->LevelNow().TotalKilled;
    if (r.what == BeforeTheBlast::LeavesTheCircle)
        e->transform().setPosition(engine::Vec2{-5.0f, 1.3f});
    else if (r.what == BeforeTheBlast::IsKilledByATower)
        e->TakeDamage(e->health);
    for (int i = 0; i < 240 && bomb.exists(); ++i)
        h.step();
    EXPECT_FALSE(bomb.exists());
    if (r.what == BeforeTheBlast::IsKilledByATower) {
        EXPECT_FALSE(enemy.exists());
        // The tower's hit has already counted this enemy, so a blast that counted it again would
        // give killed + 2.
        EXPECT_EQ(gm->LevelNow().TotalKilled, killed + 1) << "counted once";
    } else {
        ASSERT_TRUE(enemy.exists());
        EXPECT_FLOAT_EQ(enemy->health, r.hurtByTheBlast ? 5000.0f - strength : 5000.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Spells, BombBlastOnAnEnemy,
                         ::testing::Values(BlastRow{"StaysInside", BeforeTheBlast::Stays, true},
                                           BlastRow{"LeavesTheCircleBeforeTheBlast",
                                                    BeforeTheBlast::LeavesTheCircle, false},
                                           BlastRow{"KilledByATowerBeforeTheBlast",
                                                    BeforeTheBlast::IsKilledByATower, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BombSpell, ABlastWithNoEnemyInTheCircleStillThundersAndGoes) {
    // No enemy is spawned in this test, so neither the sound nor the bomb's removal can depend on
    // a hit.
    coolDown();
    engine::GameObject* dropped = dropBomb(kRoadPoint);
    ASSERT_NE(dropped, nullptr);
    engine::Handle<engine::GameObject> bomb(dropped);
    const int thunder = h.engine().audio().playCount("sounds/thunder.ogg");
    for (int i = 0; i < 240 && bomb.exists(); ++i)
        h.step();
    EXPECT_FALSE(bomb.exists());
    EXPECT_EQ(h.engine().audio().playCount("sounds/thunder.ogg"), thunder + 1);
}
