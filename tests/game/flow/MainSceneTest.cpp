/*
 * Checks the state, menu objects and labels that startScene() leaves, then runs 1.3 seconds and
 * expects the play button to have shrunk below 0.99.
 */
#include "tests/game/flow/FlowFixture.h"

TEST_F(FlowTest, MainSceneStartsOnTheMenuWithGoldVersionAndPulsingPlayButton) {
    startScene();
    GameManager& g = *gm();
    EXPECT_TRUE(g.MainMenu->activeInHierarchy());
    EXPECT_FALSE(g.LeveListPage->activeSelf());
    EXPECT_EQ(g.CurrentState(), GameStatus::locked);
    EXPECT_EQ(label(g.versionLabel), "V: 1.94-1.94");
    EXPECT_EQ(label(g.totalGoldLabel), std::to_string(g.PlayerData().TotalMoney));
    h.run(1.3f);
    EXPECT_LT(named("Button_Play")->transform.localScale.x, 0.99f);
}
