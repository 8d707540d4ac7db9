// The level's counters and the player's gold at the ends of the int range (a tampered record
// or a very long run): every change stops at the limit instead of wrapping around.

#include "tests/game/flow/FlowFixture.h"

#include <climits>

TEST_F(FlowTest, CountersAtTheIntLimitsStayThereInsteadOfWrapping) {
    startScene();
    openLevel(0);
    runCountdown();
    h.run(0.6f);
    ASSERT_FALSE(enemies().empty());
    GameManager& g = *gm();

    // A kill pays gold and score into counters already at the top.
    g.setTotalLevelDataMoney(INT_MAX);
    g.LevelNow().TotalScoreLevel = INT_MAX;
    g.LevelNow().TotalKilled = INT_MAX;
    EnemyDefense* first = enemies().front();
    ASSERT_GT(first->rewardAmt, 0);
    first->TakeDamage(1e6f);
    h.step();
    EXPECT_EQ(g.TotalLevelDataMoney(), INT_MAX);
    EXPECT_EQ(label(g.totalMoneyLabel), "$ 2147483647");
    EXPECT_EQ(g.LevelNow().TotalScoreLevel, INT_MAX);

    // A hit that is not a number neither kills nor spoils the health of the next enemy.
    h.run(0.6f);
    ASSERT_FALSE(enemies().empty());
    EnemyDefense* next = enemies().front();
    const float health = next->health;
    next->TakeDamage(std::numeric_limits<float>::quiet_NaN());
    next->TakeDamage(-50.0f);
    EXPECT_EQ(next->health, health);
    EXPECT_FALSE(next->IsDead());

    // The daily reward and a win's payout on gold at the top, with stars read from a
    // tampered record far below 0.
    g.PlayerData().TotalMoney = INT_MAX - 1;
    g.getVideoReward();
    EXPECT_EQ(g.PlayerData().TotalMoney, INT_MAX);
    g.LevelNow().maxStars = INT_MIN;
    g.LevelNow().TotalMoneyWin = INT_MAX;
    g.LevelNow().TotalEscaped = INT_MIN;
    g.WinLevel();
    EXPECT_EQ(g.PlayerData().TotalMoney, INT_MAX);
    EXPECT_EQ(g.LevelNow().maxStars, 2);
}
