// What a tower's range remembers of the enemies that come and go: enemies already standing
// in the range when the tower is bought (or upgraded) are taken on, and when they walk out
// they are let go (full speed back from the slow tower) without a word in the error log.

#include "TowerFixture.h"

#include "tests/engine/support/LogCapture.h"
#include "towers/AttackTowerState.h"
#include "towers/PoisonTowerAtackState.h"
#include "towers/SlowTowerState.h"

namespace {
std::vector<UpgradePlayerData> allKinds() {
    return {{0, 0}, {1, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}};
}
/// A point of road 0 below build site 2, inside the range of a tower on that site.
const engine::Vec2 kRoadBelowSite2{-1.2f, -1.5f};
/// Far from every range of a tower on site 2.
const engine::Vec2 kFarAway{6.0f, 3.0f};

/// How many enemies the state of `tower` holds as inside its range.
std::size_t listed(Tower& tower) {
    IEnemyState* s = tower.CurrentState();
    if (auto* a = dynamic_cast<AttackTowerState*>(s))
        return a->Enemys().size();
    if (auto* slow = dynamic_cast<SlowTowerState*>(s))
        return slow->ListEnemiesInRange.size();
    if (auto* poison = dynamic_cast<PoisonTowerAtackState*>(s))
        return poison->ListEnemiesInRange.size();
    return 0;
}

struct StandingEnemiesRow {
    const char* name;
    const char* tower;
    bool upgrade; ///< bought first, then upgraded through "up" with the enemies inside
};
void PrintTo(const StandingEnemiesRow& row, std::ostream* os) {
    *os << row.name;
}
} // namespace

class EnemiesStandingInARange : public TowerFixture,
                                public ::testing::WithParamInterface<StandingEnemiesRow> {};

TEST_P(EnemiesStandingInARange, AreTakenOnAndLetGoWhenTheyWalkOutWithoutAnError) {
    const StandingEnemiesRow& row = GetParam();
    own(allKinds());
    std::vector<EnemyDefense*> crowd;
    for (int i = 0; i < 3; ++i) {
        const engine::Vec2 p = kRoadBelowSite2 + engine::Vec2{0.3f * float(i), 0.0f};
        crowd.push_back(spawn(0, 1000.0f, &p));
    }
    for (EnemyDefense* e : crowd)
        hold(e);
    h.step(3); // the crowd stands on the road before the tower comes
    enginetest::LogCapture log;
    Tower* tower = build(2, row.tower);
    ASSERT_NE(tower, nullptr);
    if (row.upgrade) {
        h.step(5);
        h.tapWorld(
            tower->gameObject().find("TowerCollider")->get<engine::Collider2D>()->worldCenter());
        h.step();
        ASSERT_TRUE(upButton()->activeInHierarchy()) << "the upgrade menu is open";
        h.tapWorld(at(upButton()));
        tower = towers->selectedTower();
        ASSERT_NE(tower, nullptr);
        ASSERT_NE(tower->towerType, towerTemplate(row.tower).towerType) << "upgraded";
    }
    // They walk on the spot, so the slow tower has a speed to lower.
    for (EnemyDefense* e : crowd)
        e->initialMovementSpeed = e->movementSpeed = 1.0f;
    h.step(10);
    EXPECT_EQ(listed(*tower), crowd.size()) << "every enemy standing in the range is listed";
    if (tower->towerType == TowerType::SLOW_TOWER) {
        for (EnemyDefense* e : crowd)
            EXPECT_LT(e->movementSpeed, 1.0f) << "slowed";
    }

    for (EnemyDefense* e : crowd)
        e->transform().setPosition(kFarAway);
    h.step(3);
    EXPECT_EQ(listed(*tower), 0u) << "they left the range";
    for (EnemyDefense* e : crowd)
        EXPECT_FLOAT_EQ(e->movementSpeed, 1.0f) << "full speed once out of every range";
    EXPECT_FALSE(log.contains("[error]")) << log.text();
}

INSTANTIATE_TEST_SUITE_P(Towers, EnemiesStandingInARange,
                         ::testing::Values(StandingEnemiesRow{"Cannon", "cannon_1", false},
                                           StandingEnemiesRow{"UpgradedCannon", "cannon_1", true},
                                           StandingEnemiesRow{"UpgradedArrow", "arrow_1", true},
                                           StandingEnemiesRow{"Lava", "lava", false},
                                           StandingEnemiesRow{"Slow", "slow", false},
                                           StandingEnemiesRow{"Poison", "poison", false}),
                         [](const auto& info) { return std::string(info.param.name); });

using RangeBookkeeping = TowerFixture;

TEST_F(RangeBookkeeping, AnEnemyComingBackIsListedOnceAndALeaveOfAnUnlistedOneChangesNothing) {
    own(allKinds());
    Tower* cannon = build(2, "cannon_1");
    ASSERT_NE(cannon, nullptr);
    EnemyDefense* first = spawn(0, 1000.0f, &kRoadBelowSite2);
    EnemyDefense* second = spawn(0, 1000.0f, &kRoadBelowSite2);
    hold(first);
    hold(second);
    h.step(3);
    auto* state = dynamic_cast<AttackTowerState*>(cannon->CurrentState());
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->Enemys().size(), 2u);
    // A second enter of a listed, living enemy (as a second collider of it would bring)
    // lists nobody twice.
    auto* collider = first->gameObject().get<engine::Collider2D>();
    state->OnTriggerEnter(*collider);
    EXPECT_EQ(state->Enemys().size(), 2u);
    // Out and back: listed once, behind the other.
    first->transform().setPosition(kFarAway);
    h.step(2);
    ASSERT_EQ(state->Enemys().size(), 1u);
    state->OnTriggerExit(*collider); // a leave of an enemy no longer listed
    EXPECT_EQ(state->Enemys().size(), 1u);
    first->transform().setPosition(kRoadBelowSite2);
    h.step(2);
    ASSERT_EQ(state->Enemys().size(), 2u);
    EXPECT_EQ(state->Enemys()[0].get(), &second->gameObject());
    EXPECT_EQ(state->Enemys()[1].get(), &first->gameObject());
}

TEST_F(RangeBookkeeping, EnemiesLeavingFromTheMiddleKeepTheOrderOfArrivalAndTheNextTarget) {
    own(allKinds());
    Tower* cannon = build(2, "cannon_1");
    ASSERT_NE(cannon, nullptr);
    std::vector<EnemyDefense*> crowd;
    for (int i = 0; i < 6; ++i) {
        const engine::Vec2 p = kRoadBelowSite2 + engine::Vec2{0.1f * float(i), 0.0f};
        crowd.push_back(spawn(0, 1000.0f, &p));
        hold(crowd.back());
    }
    h.step(3);
    auto* state = dynamic_cast<AttackTowerState*>(cannon->CurrentState());
    ASSERT_NE(state, nullptr);
    std::vector<engine::GameObject*> arrival;
    for (const auto& listed : state->Enemys())
        arrival.push_back(listed.get());
    ASSERT_EQ(arrival.size(), crowd.size());
    ASSERT_EQ(state->Enemy().get(), arrival[0]) << "the first arrival is the target";

    auto leave = [&](engine::GameObject* o) { o->transform.setPosition(kFarAway); };
    // Two from the middle leave, then the target: the next target is the earliest arrival
    // still inside, with the leavers' places passed over.
    leave(arrival[1]);
    leave(arrival[3]);
    h.step(2);
    leave(arrival[0]);
    h.step(2);
    EXPECT_EQ(state->Enemy().get(), arrival[2]);
    // One comes back: last in order, behind those that stayed.
    arrival[3]->transform.setPosition(kRoadBelowSite2);
    h.step(2);
    leave(arrival[4]);
    h.step(2);
    std::vector<engine::GameObject*> now;
    for (const auto& listed : state->Enemys())
        now.push_back(listed.get());
    EXPECT_EQ(now, (std::vector<engine::GameObject*>{arrival[2], arrival[5], arrival[3]}));
    EXPECT_EQ(state->Enemy().get(), arrival[2]);
}
