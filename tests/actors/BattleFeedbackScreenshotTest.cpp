// A look at the battle feedback as the player sees it on level 2: a hit's white glint and
// red flash, a kill's poof with "+gold" and coins, an escape's red flash and "−1" at the
// exit, shots landing, and the bomb's flash, smoke and the scorch it leaves. The pictures
// are written to the build tree (screenshots/feedback_*.png) to be looked at.

#include "RoadFixture.h"

#include "screens/SceneryEffects.h"

#include <filesystem>

class BattleFeedbackScreenshotTest : public RoadFixture {
protected:
    std::filesystem::path shot(const std::string& name) {
        const std::filesystem::path dir = GATEHOLD_ACTORS_SHOTS_DIR;
        std::filesystem::create_directories(dir);
        const auto file = dir / ("feedback_" + name + ".png");
        EXPECT_TRUE(h.screenshot(file)) << file;
        return file;
    }
};

TEST_F(BattleFeedbackScreenshotTest, EachEffectMidPlay) {
    loadLevel(1);
    std::vector<engine::Handle<EnemyDefense>> walkers;
    for (int id : {0, 1, 2, 3}) {
        walkers.emplace_back(spawn(id, 0, 50.0f, 15));
        walk(70);
    }
    walk(40);
    for (auto& w : walkers)
        ASSERT_TRUE(w.exists());

    // hits: one glinting white, one red, and shots landing on the others
    walkers[1]->TakeDamage(1.0f);
    walk(4);
    walkers[0]->TakeDamage(1.0f);
    SceneryEffects::shotLanded(SceneryEffects::Shot::Cannon,
                               walkers[2]->transform().position().xy() + engine::Vec2{0, 0.3f});
    SceneryEffects::shotLanded(SceneryEffects::Shot::Arrow,
                               walkers[3]->transform().position().xy() + engine::Vec2{0, 0.3f});
    walk(1);
    shot("hits");

    // a kill with its poof, "+15" and the coins
    walkers[2]->TakeDamage(100.0f);
    walk(14);
    shot("kill");

    // the bomb on the first enemy: the flash and smoke, then the scorch left behind
    SceneryEffects::bombBlast(walkers[0]->transform().position().xy(), 1.2f);
    walk(5);
    shot("bomb");
    walk(50);
    shot("scorch");

    // an escape at the exit
    for (int i = 0; i < 2400 && gm->TotalEscaped() == 0; ++i)
        walk(1);
    walk(12);
    shot("escape");
    EXPECT_GE(gm->TotalEscaped(), 1);
}
