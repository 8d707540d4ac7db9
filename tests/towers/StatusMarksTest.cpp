// Status marks on road enemies: frost marks on an enemy the slow aura slows, bubbles on one
// the poison aura poisons, there while the effect lasts and gone when it ends.

#include "TowerFixture.h"

#include "towers/StatusMarks.h"

namespace {
// One record per tower kind, all at the same level, so a single argument moves the whole set
// between level 0 and level 1.
std::vector<UpgradePlayerData> allKinds(int level = 0) {
    return {{0, level}, {1, level}, {3, level}, {4, level}, {6, level}, {7, level}, {8, level}};
}
/// A point of road 0 inside the range of towers on site 2 and on site 7.
const engine::Vec2 kRoadBelowSite2{-1.2f, -1.5f};
/// Grass out of every tower's range.
const engine::Vec2 kFarAway{5.5f, 3.0f};

// Both flags are compared exactly, so a false is a claim as well: the slow row also fails if
// bubbles appear.
struct MarkCase {
    const char* name;
    const char* tower; ///< put on site 2
    std::vector<UpgradePlayerData> owned;
    bool frost;   ///< frost marks expected inside the aura
    bool bubbles; ///< bubbles expected inside the aura
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the getter as a member pointer so one check serves both marks. A missing component, a mark
// not yet made and a mark under an inactive parent all count as not showing.
bool showing(const StatusMarks* marks, engine::GameObject* (StatusMarks::*mark)() const) {
    if (!marks)
        return false;
    engine::GameObject* o = (marks->*mark)();
    return o && o->activeInHierarchy();
}
} // namespace

class StatusMarksOnEnemies : public TowerFixture, public ::testing::WithParamInterface<MarkCase> {
protected:
    static bool frostOn(const EnemyDefense* e) {
        return showing(e->get<StatusMarks>(), &StatusMarks::frost);
    }
    static bool bubblesOn(const EnemyDefense* e) {
        return showing(e->get<StatusMarks>(), &StatusMarks::bubbles);
    }
    /// Shows the enemies' pictures at once (the spawner hides them until they first walk).
    void showEnemies() {
        // Reaches only the enemies in the scene at the time of the call, so it has to be called
        // again after a later spawn.
        for (EnemyDefense* e : h.scene().findObjectsOfType<EnemyDefense>())
            if (auto* s = e->get<engine::SpriteRenderer>())
                s->setEnabled(true);
    }
};

TEST_P(StatusMarksOnEnemies, AMarkShowsWhileTheAuraWorksAndGoesWhenTheEnemyLeaves) {
    const MarkCase& c = GetParam();
    own(allKinds(1));
    ASSERT_NE(build(2, c.tower), nullptr);
    // The tower is bought with every kind owned, then the row's own record is set before the enemy
    // arrives. The two slow rows differ only in this record, so it alone decides whether frost
    // appears.
    own(c.owned);
    EnemyDefense* e = spawn(0, 500.0f, &kRoadBelowSite2);
    e->shootInterval = 100.0f; // no poison tick in the test: the enemy stays whole
    h.step(4);
    EXPECT_EQ(frostOn(e), c.frost);
    EXPECT_EQ(bubblesOn(e), c.bubbles);
    if (c.frost) {
        EXPECT_LT(e->movementSpeed, e->initialMovementSpeed) << "frost only on a slowed enemy";
        auto* mark = e->get<StatusMarks>()->frost()->get<engine::SpriteRenderer>();
        auto* body = e->get<engine::SpriteRenderer>();
        EXPECT_EQ(mark->sprite, "art/shots/status_frost.svg");
        EXPECT_EQ(mark->sortingLayer, body->sortingLayer);
        EXPECT_EQ(mark->order, body->order + 1) << "drawn just in front of the enemy";
    }
    if (c.bubbles) {
        EXPECT_EQ(e->get<StatusMarks>()->bubbles()->get<engine::SpriteRenderer>()->sprite,
                  "art/shots/status_bubbles.svg");
    }

    // The enemy is moved rather than killed, and the steps that follow let the range notice that
    // it left.
    e->transform().setPosition(kFarAway);
    h.step(4);
    EXPECT_FLOAT_EQ(e->movementSpeed, e->initialMovementSpeed);
    EXPECT_FALSE(frostOn(e)) << "the frost goes with the slow";
    EXPECT_FALSE(bubblesOn(e)) << "the bubbles go with the poison";

    e->transform().setPosition(kRoadBelowSite2);
    h.step(4);
    EXPECT_EQ(frostOn(e), c.frost) << "back in the aura, marked again";
    EXPECT_EQ(bubblesOn(e), c.bubbles);
}

INSTANTIATE_TEST_SUITE_P(
    Auras, StatusMarksOnEnemies,
    ::testing::Values(MarkCase{"ASlowedEnemyShowsFrost", "slow", allKinds(1), true, false},
                      MarkCase{
                          "ASlowTowerThatSlowsNothingShowsNoFrost", "slow", {{0, 0}}, false, false},
                      MarkCase{"APoisonedEnemyShowsBubbles", "poison", allKinds(), false, true}),
    [](const ::testing::TestParamInfo<MarkCase>& info) { return info.param.name; });

// A plain TEST_F on the parameterized fixture: it must not call GetParam(), which is valid only
// inside TEST_P.
TEST_F(StatusMarksOnEnemies, BothMarksShowInBothAurasAndGoWhenTheEnemyDiesOrTheTowerIsSold) {
    own(allKinds(1));
    ASSERT_NE(build(2, "slow"), nullptr);
    ASSERT_NE(build(7, "poison"), nullptr);
    EnemyDefense* e = spawn(0, 500.0f, &kRoadBelowSite2);
    hold(e);
    e->shootInterval = 100.0f;
    h.step(4);
    EXPECT_TRUE(frostOn(e));
    EXPECT_TRUE(bubblesOn(e));

    // The tap opens the tower's menu, which must be up before the sell button can be tapped; hence
    // the ASSERT.
    h.tapWorld(at(site(2)) + engine::Vec2{0, 0.6f}); // the slow tower
    ASSERT_TRUE(towers->listUpShellMenu->activeInHierarchy());
    h.tapWorld(at(sellButton()));
    h.step(3);
    // The enemy has not moved, so the frost must go because of the sale alone, while the other
    // tower's bubbles stay.
    EXPECT_FALSE(frostOn(e)) << "no frost once the slow tower is gone";
    EXPECT_TRUE(bubblesOn(e));

    // Taken before the damage because 1000 against 500 health kills, and the steps may destroy the
    // object. exists() is tested first so that bubblesOn never touches a dead pointer.
    engine::Handle<engine::GameObject> enemy(&e->gameObject());
    e->TakeDamage(1000.0f);
    h.step(2);
    EXPECT_FALSE(enemy.exists() && bubblesOn(e)) << "a killed enemy shows no bubbles";
}

TEST_F(StatusMarksOnEnemies, PicturesOfFrostAndBubblesOnEnemies) {
    own(allKinds(1));
    gm->setTotalLevelDataMoney(2000);
    build(2, "slow");
    const engine::Vec2 slowed[] = {{-1.9f, -1.5f}, {-1.2f, -1.5f}};
    // The pointer difference gives the index, 0 then 1. It works only while p is a reference into
    // the array, not a copy.
    for (const engine::Vec2& p : slowed)
        hold(spawn(int(&p - slowed), 500.0f, &p));
    h.step(1);
    showEnemies();
    h.run(0.5f);
    shot("status_frost");

    build(5, "poison");
    const engine::Vec2 poisoned[] = {{0.6f, -0.9f}, {0.6f, -0.2f}};
    for (const engine::Vec2& p : poisoned) {
        EnemyDefense* e = spawn(2, 500.0f, &p);
        hold(e);
        e->shootInterval = 100.0f;
    }
    h.step(1);
    // Needed again for the two enemies just spawned.
    showEnemies();
    h.run(0.5f);
    shot("status_bubbles");
}
