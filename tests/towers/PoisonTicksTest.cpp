// When the poison tower's ticks come: each enemy on its own countdown, which runs on while
// the enemy is out of the range, so walking out and back in neither skips nor adds a tick.

#include "TowerFixture.h"

#include "engine/core/Time.h"
#include "towers/PoisonTowerAtackState.h"

#include <vector>

namespace {
/// A point of road 0 below build site 2, inside the range of a tower on that site.
const engine::Vec2 kRoadBelowSite2{-1.2f, -1.5f};
/// Far from every range of a tower on site 2.
const engine::Vec2 kFarAway{6.0f, 3.0f};

class PoisonTicks : public TowerFixture {
protected:
    /// Steps `frames` frames and returns the frames (counted from 1) in which `e` lost
    /// health.
    std::vector<int> ticks(EnemyDefense* e, int frames) {
        std::vector<int> at;
        for (int i = 1; i <= frames; ++i) {
            const float before = e->health;
            h.step();
            if (e->health < before)
                at.push_back(i);
        }
        return at;
    }
};
} // namespace

TEST_F(PoisonTicks, AnEnemyOutOfRangeKeepsItsCountdownAndOneBackAfterItRanOutIsHitAtOnce) {
    own({{7, 0}});
    Tower* tower = build(2, "poison");
    ASSERT_NE(tower, nullptr);
    EnemyDefense* e = spawn(0, 1e6f, &kRoadBelowSite2);
    hold(e);
    h.step(2);
    auto* poison = dynamic_cast<PoisonTowerAtackState*>(tower->CurrentState());
    ASSERT_NE(poison, nullptr);
    ASSERT_EQ(poison->ListEnemiesInRange.size(), 1u);
    const float interval = tower->shootInterval;
    const int period = int(interval / (1.0f / 60.0f) + 0.5f);
    ASSERT_GT(period, 4);

    // The first tick waits for the enemy's own interval, not the tower's: step up to it.
    const int firstWait = int(e->shootInterval / (1.0f / 60.0f) + 0.5f) + 2;
    bool hit = false;
    for (int i = 0; i < firstWait && !hit; ++i)
        hit = !ticks(e, 1).empty();
    ASSERT_TRUE(hit);

    // Ticking inside: one tick a period.
    const std::vector<int> inside = ticks(e, 3 * period + 1);
    ASSERT_GE(inside.size(), 3u);
    for (std::size_t i = 1; i < inside.size(); ++i)
        EXPECT_NEAR(inside[i] - inside[i - 1], period, 1);
    const int sinceLast = 3 * period + 1 - inside.back();

    // Out for a moment and back before the next tick: it comes when it would have come.
    e->transform().setPosition(kFarAway);
    const std::vector<int> away = ticks(e, 2);
    EXPECT_TRUE(away.empty());
    e->transform().setPosition(kRoadBelowSite2);
    const std::vector<int> back = ticks(e, period + 2);
    ASSERT_FALSE(back.empty());
    EXPECT_NEAR(sinceLast + 2 + back.front(), period, 1);

    // Out for longer than a period: its countdown ran out while away, so the tick comes
    // in the first frame back, and then a period after.
    e->transform().setPosition(kFarAway);
    EXPECT_TRUE(ticks(e, 3 * period).empty());
    e->transform().setPosition(kRoadBelowSite2);
    const std::vector<int> again = ticks(e, period + 3);
    ASSERT_GE(again.size(), 2u);
    EXPECT_LE(again[0], 2);
    EXPECT_NEAR(again[1] - again[0], period, 1);
}
