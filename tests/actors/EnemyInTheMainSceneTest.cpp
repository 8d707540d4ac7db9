// Road enemies in the game itself: the main scene, level 1 started as its map marker starts
// it, the countdown run out, and the wave spawner's goblins walking the level's road, paid
// for when killed and counted when they escape.

#include "actors/EnemyDefense.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/settings/Settings.h"
#include "game/GameManager.h"
#include "tests/support/MainScene.h"

#include <filesystem>
#include <gtest/gtest.h>

class EnemyInTheMainSceneTest : public ::testing::Test {
protected:
    engine::Harness h;

    void SetUp() override {
        startMainScene(h);
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        // Level 1 as its marker opens it.
        if (!gm->LeveListPage->activeSelf())
            gm->ChangePanel(1);
        gm->PlayerData().IdWorldOpened = 0;
        gm->PlayerData().IdLevelOpened = 0;
        gm->LeveListPage->setActive(false);
        gm->initLevel();
        h.step();
        h.run(3.1f); // the countdown
    }
    void TearDown() override {
        engine::Time::setTimeScale(1.0f);
        resetGameSingletons();
    }

    EnemyDefense* firstEnemy() {
        for (auto& e : gm->EnemyList)
            if (auto* d = dynamic_cast<EnemyDefense*>(e.get()))
                return d;
        return nullptr;
    }

    GameManager* gm = nullptr;
};

TEST_F(EnemyInTheMainSceneTest, ThePlacedEnemiesWalkTheRoadAndEscapeOneByOne) {
    h.run(1.0f);
    EnemyDefense* e = firstEnemy();
    ASSERT_NE(e, nullptr) << "no enemy was placed";
    EXPECT_EQ(e->currentRoad, 0);
    EXPECT_TRUE(e->gameObject().get<engine::SpriteRenderer>()->enabled());
    EXPECT_NE(e->gameObject().find("HealthBar/Bar"), nullptr);
    ASSERT_FALSE(e->wayPoints.empty());
    const engine::Vec3 at = e->transform().position();
    h.run(1.0f);
    EXPECT_GT(engine::Vec2::distance(at.xy(), e->transform().position().xy()), 0.5f);

    h.run(4.0f); // a few more on the road, for a look at the level in play
    const std::filesystem::path dir = GATEHOLD_ACTORS_SHOTS_DIR;
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(h.screenshot(dir / "level1_in_play.png"));

    // The first goblins reach the exit well within half a minute.
    for (int i = 0; i < 60 * 40 && gm->TotalEscaped() == 0; ++i)
        h.step();
    EXPECT_EQ(gm->TotalEscaped(), 1);
    EXPECT_EQ(gm->LevelNow().TotalKilled, 0);
}

TEST_F(EnemyInTheMainSceneTest, AKilledEnemyPaysItsRewardIntoTheLevelGold) {
    h.run(1.0f);
    EnemyDefense* e = firstEnemy();
    ASSERT_NE(e, nullptr);
    const int gold = gm->TotalLevelDataMoney();
    const int reward = e->rewardAmt;
    EXPECT_GT(reward, 0);
    const std::size_t alive = gm->EnemyList.size();
    e->TakeDamage(e->health);
    h.step();
    EXPECT_EQ(gm->TotalLevelDataMoney(), gold + reward);
    EXPECT_EQ(gm->LevelNow().TotalKilled, 1);
    EXPECT_EQ(gm->EnemyList.size(), alive - 1);
}
