// A look at road enemies as the player sees them: a few ordinary enemies and a boss
// walking the roads of level 2 with their health bars, some of them hurt. The picture is
// written to the build tree (screenshots/enemies_on_road.png) to be looked at.

#include "RoadFixture.h"

#include <filesystem>

class EnemiesOnRoadScreenshotTest : public RoadFixture {};

TEST_F(EnemiesOnRoadScreenshotTest, EnemiesWalkTheRoadWithTheirHealthBars) {
    loadLevel(1);
    std::vector<engine::Handle<EnemyDefense>> walkers;
    struct Placed {
        int id;
        float health;
        float damage;
    };
    const Placed placed[] = {{0, 4, 1}, {1, 8, 6}, {2, 10, 0}, {8, 90, 30}, {3, 24, 18}};
    for (const Placed& p : placed) {
        walkers.emplace_back(spawn(p.id, 0, p.health));
        walk(80);
    }
    walk(60);
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        ASSERT_TRUE(walkers[i].exists()) << "enemy " << i << " left the road too early";
        walkers[i]->TakeDamage(placed[i].damage);
        EXPECT_TRUE(walkers[i]->gameObject().get<engine::SpriteRenderer>()->enabled());
    }
    walk(12); // past the damage flash
    const std::filesystem::path dir = GATEHOLD_ACTORS_SHOTS_DIR;
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(h.screenshot(dir / "enemies_on_road.png"));
    EXPECT_GT(std::filesystem::file_size(dir / "enemies_on_road.png"), 10000u);
    EXPECT_EQ(gm->EnemyList.size(), walkers.size());
}
