// Every level field has its living scenery, and it keeps out of the game's way: the figures
// walk their tours (checked while they walk, for half a minute of game time) without ever
// stepping onto a road or a build site with its tower, and the interval piece stands on free
// ground too.

#include "tests/screens/levels/LevelFieldLoader.h"
#include "tests/screens/scenery/SceneryFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "screens/ObjectAnimatedCD.h"

#include <algorithm>

using namespace scenery_test;
using namespace levels_test;
using engine::GameObject;
using engine::Vec2;

namespace {

// The road band enemies walk, the pad of a build site and the tower standing on it (world
// units), as the level generator keeps them.
constexpr float kRoadHalfWidth = 0.45f;
constexpr float kSiteHalfW = 0.64f;
constexpr float kSiteHalfH = 0.32f;
constexpr float kTowerHeight = 1.36f;
// What a figure's picture covers around its feet: the widest figure (the cart).
constexpr float kFigureHalfW = 0.4f;
constexpr float kFigureHeight = 0.64f;

struct Box {
    Vec2 min, max;
    bool overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

Vec2 pos(const GameObject* o) {
    return o->transform.position().xy();
}

/// What the figures must never cover on level `level`: the road bands and the build sites
/// with the towers that may stand on them.
std::vector<Box> keepClear(GameObject* level) {
    std::vector<Box> out;
    for (const auto& child : level->children()) {
        if (child->name.rfind("Road", 0) != 0 && child->name != "BossRoad")
            continue;
        std::vector<Vec2> line;
        for (const char* tag : {"Respawn", "WayPoint", "Finish"}) {
            std::vector<GameObject*> tagged;
            child->collectTagged(tag, tagged);
            for (auto* t : tagged)
                line.push_back(pos(t));
        }
        // the points in walking order: respawn, waypoints, finish (collected in that order)
        for (std::size_t i = 0; i + 1 < line.size(); ++i) {
            const Vec2 a = line[i], b = line[i + 1];
            out.push_back(
                {{std::min(a.x, b.x) - kRoadHalfWidth, std::min(a.y, b.y) - kRoadHalfWidth},
                 {std::max(a.x, b.x) + kRoadHalfWidth, std::max(a.y, b.y) + kRoadHalfWidth}});
        }
    }
    std::vector<GameObject*> sites;
    level->collectTagged("BuildSite", sites);
    for (auto* s : sites) {
        const Vec2 p = pos(s);
        out.push_back(
            {{p.x - kSiteHalfW, p.y - kSiteHalfH}, {p.x + kSiteHalfW, p.y + kTowerHeight}});
    }
    return out;
}

Box figureBox(Vec2 feet) {
    return {{feet.x - kFigureHalfW, feet.y}, {feet.x + kFigureHalfW, feet.y + kFigureHeight}};
}

class LevelScenery : public SceneryFixture {};

TEST_F(LevelScenery, EveryFieldHasFiguresOnTourAndAPieceOnAnInterval) {
    for (int l = 0; l < kLevelCount; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        GameObject* level = loadLenient(h.engine(), l);
        level->setActive(true);
        GameObject* scenery = level->find("Scenery");
        ASSERT_NE(scenery, nullptr);
        const auto figures = scenery->getAllInChildren<ObjectAnimated>();
        EXPECT_GE(figures.size(), 1u);
        EXPECT_LE(figures.size(), 2u);
        for (const ObjectAnimated* f : figures) {
            EXPECT_GE(f->wayPoints.size(), 2u) << f->describe();
            for (const auto& p : f->wayPoints) {
                ASSERT_TRUE(p.exists()) << f->describe();
                EXPECT_EQ(p->tag, "WayPoint");
                for (const GameObject* up = p.get(); up; up = up->parent())
                    EXPECT_NE(up->name.rfind("Road", 0), 0u) << "a tour point inside a road";
            }
        }
        EXPECT_EQ(scenery->getAllInChildren<ObjectAnimatedCD>().size(), 1u);
        level->destroy();
        h.step();
    }
}

TEST_F(LevelScenery, FiguresAndTheirToursStayClearOfRoadsAndBuildSites) {
    for (int l = 0; l < kLevelCount; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        GameObject* level = loadLenient(h.engine(), l);
        level->setActive(true);
        const auto clear = keepClear(level);
        ASSERT_FALSE(clear.empty());
        GameObject* scenery = level->find("Scenery");
        ASSERT_NE(scenery, nullptr);
        const auto figures = scenery->getAllInChildren<ObjectAnimated>();
        ASSERT_FALSE(figures.empty());

        // the tours as laid out: every leg's sweep
        for (const ObjectAnimated* f : figures)
            for (std::size_t i = 0; i < f->wayPoints.size(); ++i) {
                const Vec2 a = pos(f->wayPoints[i].get());
                const Vec2 b = pos(f->wayPoints[(i + 1) % f->wayPoints.size()].get());
                const Box sweep{
                    {std::min(a.x, b.x) - kFigureHalfW, std::min(a.y, b.y)},
                    {std::max(a.x, b.x) + kFigureHalfW, std::max(a.y, b.y) + kFigureHeight}};
                for (const Box& c : clear)
                    EXPECT_FALSE(sweep.overlaps(c)) << f->describe() << " leg " << i;
            }
        // and as walked: half a minute of game time, several rounds of every tour
        std::vector<int> arrivals(figures.size(), 0);
        std::vector<bool> wasActive(figures.size(), true);
        for (int frame = 0; frame < 30 * kFps; frame += 3) {
            h.step(3);
            for (std::size_t k = 0; k < figures.size(); ++k) {
                const Box b = figureBox(pos(&figures[k]->gameObject()));
                for (const Box& c : clear)
                    ASSERT_FALSE(b.overlaps(c))
                        << figures[k]->describe() << " at " << pos(&figures[k]->gameObject()).x
                        << ", " << pos(&figures[k]->gameObject()).y << " after " << frame / kFps
                        << " s";
                if (wasActive[k] && !figures[k]->active)
                    ++arrivals[k];
                wasActive[k] = figures[k]->active;
            }
        }
        for (std::size_t k = 0; k < figures.size(); ++k)
            EXPECT_GE(arrivals[k], 3) << figures[k]->describe() << " walks its tour";

        auto* piece = scenery->getAllInChildren<ObjectAnimatedCD>().front();
        Box pieceBox;
        auto* picture = piece->gameObject().get<engine::SpriteRenderer>();
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->worldBounds(pieceBox.min, pieceBox.max));
        for (const Box& c : clear)
            EXPECT_FALSE(pieceBox.overlaps(c)) << piece->describe();
        level->destroy();
        h.step();
    }
}

} // namespace
