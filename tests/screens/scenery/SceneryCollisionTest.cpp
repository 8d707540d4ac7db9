// Scenery lives beside the game without touching it: a figure meets only the points of its
// own tour, walks through the roads' waypoints as if they were not there, and never takes a
// tap from a build site under it.

#include "tests/screens/scenery/SceneryFixture.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "towers/ColliderManager.h"

using namespace scenery_test;
using engine::Vec2;

namespace {

TEST_F(SceneryFixture, TheSceneryLayerMeetsOnlyItself) {
    const engine::CollisionLayers& layers = h.engine().physics().layers();
    ASSERT_TRUE(layers.has("Scenery"));
    EXPECT_TRUE(layers.touches("Scenery", "Scenery"));
    for (int i = 0; i < layers.count(); ++i) {
        if (layers.name(i) != "Scenery") {
            EXPECT_FALSE(layers.touches("Scenery", layers.name(i))) << layers.name(i);
        }
    }
}

TEST_F(SceneryFixture, AFigureWalksThroughARoadWaypointOnItsWay) {
    // A road's waypoint (tagged "WayPoint" like a tour point, on the roads' layer) lies on
    // the leg to P0: the figure does not stop there.
    build(nlohmann::json::array({{{"name", "Road0WayPoint0"},
                                  {"tag", "WayPoint"},
                                  {"position", {1, 0, 0}},
                                  {"components",
                                   {{{"type", "WayPoint"}, {"animationWalkPosition", "BLACK_LEFT"}},
                                    {{"type", "CircleCollider2D"},
                                     {"isTrigger", true},
                                     {"layer", "WayPoint"},
                                     {"radius", 0.15}}}}}}));
    ObjectAnimated* f = figureOnTour({{{3, 0}, "FRONT_LEFT"}, {{3, 2}, "FRONT_RIGHT"}}, {0, 0});
    ASSERT_TRUE(stepUntilResting(f));
    EXPECT_GT(at(f).x, 2.7f) << "it rested at its own point, not the road's";
    EXPECT_EQ(f->currentAnimationWalkPosition, AnimationWalkPosition::FRONT_LEFT);
}

TEST_F(SceneryFixture, ATapOnAFigureOverABuildSiteStillFindsTheSite) {
    build(nlohmann::json::array({{{"name", "BuildSite0"},
                                  {"tag", "BuildSite"},
                                  {"position", {0, 0, 0}},
                                  {"components",
                                   {{{"type", "BoxCollider2D"},
                                     {"isTrigger", true},
                                     {"layer", "BuildSite"},
                                     {"size", {1.18, 0.58}}}}}}}));
    ObjectAnimated* f = figureOnTour({}, {0, -0.1f});
    h.step(2);
    h.tapWorld({0, 0});
    h.step();
    const ColliderManager::HitTable& hits = ColliderManager::shared().GetHitColliders();
    ASSERT_NE(ColliderManager::entry(hits, "BuildSite"), nullptr);
    EXPECT_EQ(&ColliderManager::entry(hits, "BuildSite")->gameObject(),
              h.scene().find("BuildSite0"));
    // the figure sits under its own tag, which no tap handler reads
    for (const auto& [tag, collider] : hits) {
        if (collider.get() && &collider->gameObject() == &f->gameObject()) {
            EXPECT_EQ(tag, "Scenery");
        }
    }
}

} // namespace
