// The fifteen level fields: each loads, carries the roads its level's waves walk (with spawn,
// waypoints in walking order and exit), a boss road where a boss comes, build sites beside
// the roads and inside the play field, and the art that makes it a finished map.

#include "tests/screens/levels/LevelFieldLoader.h"

#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CollisionLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "game/EnemyCatalogue.h"
#include "game/GameTypes.h"
#include "game/PlayerData.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>

using engine::GameObject;
using engine::Vec2;
using namespace levels_test;

namespace {

// Road band the enemies walk (world units) and the pad of a build site.
constexpr float kRoadHalfWidth = 0.45f;
constexpr float kSiteHalfW = 0.64f;
constexpr float kSiteHalfH = 0.32f;
// The play field: the whole screen minus the banner on top and the spell bar below.
constexpr float kScreenHalfW = 6.4f;
// Road points must lie strictly between these two heights, while the edge of a build pad may touch
// them.
constexpr float kFieldTop = 2.7f;
constexpr float kFieldBottom = -2.7f;

// Axis-aligned rectangle in world units, or relative to a tower for the tap areas. The tests rely
// on min being the lower left corner and max the upper right.
struct Box {
    Vec2 min, max;
    bool overlaps(const Box& o) const {
        // The comparisons are strict, so boxes that merely share an edge do not overlap. Over a
        // level road at y 0 the band ends at 0.45: a pad centred at y 0.8 starts at 0.48 and
        // passes, one at 0.7 starts at 0.38 and overlaps.
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

Vec2 at(const GameObject* o) {
    return o->transform.position().xy();
}

/// The road's walking line: respawn, waypoints, finish.
std::vector<Vec2> walkingLine(GameObject* road) {
    // One vector serves all three searches and is emptied between them, so that no object of an
    // earlier tag enters the line twice. Waypoints keep the order in which collectTagged delivers
    // them; nothing is sorted here. A road without a spawn or an exit gives a shorter line instead
    // of a failure, so the first test counts both tags itself.
    std::vector<GameObject*> tagged;
    std::vector<Vec2> line;
    road->collectTagged("Respawn", tagged);
    if (!tagged.empty())
        line.push_back(at(tagged.front()));
    tagged.clear();
    road->collectTagged("WayPoint", tagged);
    for (auto* w : tagged)
        line.push_back(at(w));
    tagged.clear();
    road->collectTagged("Finish", tagged);
    if (!tagged.empty())
        line.push_back(at(tagged.front()));
    return line;
}

// Returns plain pointers to objects of the scene, valid only while the level exists. Callers
// activate the level first, because otherwise the search would come back empty.
std::vector<GameObject*> tagged(GameObject* root, const char* tag) {
    std::vector<GameObject*> out;
    root->collectTagged(tag, out);
    return out;
}

/// Road count and boss road of each level, from the initial save record the game starts
/// with and the enemy templates.
struct LevelNeeds {
    int roads = 0;
    int bossRoad = -1; ///< road whose waves hold a boss, or -1
};

// The result is indexed by position in the world's level list, which the tests take as the level
// number.
std::vector<LevelNeeds> levelNeeds(engine::Engine& e) {
    const PlayerData record = PlayerData::fromJsonText(e.resources().loadText("quorInit.json"));
    const auto enemies = EnemyCatalogue::load(e.resources());
    std::vector<LevelNeeds> out;
    // Only the first world of the record is read; at(0) throws if the record holds none.
    for (const Level& level : record.GameWorlds.ListWorlds.at(0).ListLevels) {
        LevelNeeds n;
        n.roads = static_cast<int>(level.ListRoads.size());
        // Looks through every spawn entry of every wave. The road's Id is stored, not its place in
        // the list, and a later road with a boss replaces an earlier one, so one boss road per
        // level is what this can express.
        for (const Road& road : level.ListRoads)
            for (const Wave& wave : road.ListWaves)
                for (const SpawnEnemy& s : wave.ListSpawnEnemy)
                    if (enemies.at(static_cast<std::size_t>(s.IdEnemy)).isBoss)
                        n.bossRoad = road.Id;
        out.push_back(n);
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so every test has its own harness and engine, and
// levels loaded by one test are not in the scene of the next.
class LevelTemplates : public ::testing::Test {
protected:
    // Has to run before any level is loaded: stripUnknown keeps only registered component types
    // and would take the game's own ones out of the level.
    void SetUp() override { registerGameTypes(); }

    // Declared before e, since members are initialised in this order and e refers to the engine
    // that h provides.
    engine::Harness h;
    engine::Engine& e = h.engine();
};

TEST_F(LevelTemplates, EveryLevelHasTheRoadsItsWavesWalkWithSpawnWaypointsAndExit) {
    const auto needs = levelNeeds(e);
    // Guards the needs[l] accesses below, which are not range-checked.
    ASSERT_EQ(needs.size(), std::size_t(kLevelCount));
    for (int l = 0; l < kLevelCount; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        GameObject* level = loadLenient(e, l);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->name, levelRootName(l));
        EXPECT_FALSE(level->activeSelf()) << "a level waits hidden until it is played";
        level->setActive(true); // tagged searches see active objects only

        std::vector<std::string> roadNames;
        // Road names count from 0: a level with two roads must have Road0 and Road1, and the check
        // after this one wants Road2 to be absent.
        for (int r = 0; r < needs[l].roads; ++r)
            roadNames.push_back("Road" + std::to_string(r));
        if (needs[l].bossRoad >= 0)
            roadNames.push_back("BossRoad");
        EXPECT_EQ(level->find("Road" + std::to_string(needs[l].roads)), nullptr)
            << "more roads than the level's waves use";
        if (needs[l].bossRoad < 0) {
            EXPECT_EQ(level->find("BossRoad"), nullptr);
        }

        for (const auto& name : roadNames) {
            SCOPED_TRACE(name);
            GameObject* road = level->find(name);
            ASSERT_NE(road, nullptr);
            // The build site test looks for roads among the level's direct children only, so a
            // road nested deeper would silently drop out of its overlap checks.
            ASSERT_EQ(road->parent(), level) << "roads are direct children of the level";
            // walkingLine takes just the first spawn and the first exit it finds, so a second one
            // would go unnoticed without these counts.
            EXPECT_EQ(tagged(road, "Respawn").size(), 1u);
            EXPECT_EQ(tagged(road, "Finish").size(), 1u);
            const auto points = tagged(road, "WayPoint");
            EXPECT_GE(points.size(), 2u);
            std::set<std::string> names;
            for (auto* p : points)
                EXPECT_TRUE(names.insert(p->name).second) << "waypoint names repeat: " << p->name;

            // the walking line goes straight from point to point, each stretch in the field
            const auto line = walkingLine(road);
            // Written as i + 1 < size because size() - 1 would wrap around to a huge number for an
            // empty line.
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                const Vec2 a = line[i], b = line[i + 1];
                // Exact float comparison on purpose: the two ends must share the very same x or y,
                // and directionFits tells level stretches from upright ones by the same equality.
                EXPECT_TRUE(a.x == b.x || a.y == b.y) << "stretch " << i << " is slanted";
                // One of the two differences is zero on a straight stretch, so the sum is its
                // length: (1, 0) to (1, 2) gives 2. This also rejects two points on the same spot.
                EXPECT_GT(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 0.5f) << "stretch " << i;
                // Checking the ends is enough, because a straight stretch between two points of a
                // rectangle cannot leave it.
                for (Vec2 p : {a, b}) {
                    EXPECT_LE(std::fabs(p.x), kScreenHalfW);
                    EXPECT_LT(p.y, kFieldTop);
                    EXPECT_GT(p.y, kFieldBottom);
                }
            }
        }
        if (needs[l].bossRoad >= 0) {
            // the boss walks the way of the road its wave belongs to
            const auto boss = walkingLine(level->find("BossRoad"));
            // The stored road Id becomes part of the object name here, so Ids and the numbers in
            // the road names have to agree.
            const auto road = walkingLine(level->find("Road" + std::to_string(needs[l].bossRoad)));
            // Stops before the loop indexes both lines with the same i.
            ASSERT_EQ(boss.size(), road.size());
            for (std::size_t i = 0; i < boss.size(); ++i) {
                EXPECT_FLOAT_EQ(boss[i].x, road[i].x);
                EXPECT_FLOAT_EQ(boss[i].y, road[i].y);
            }
        }
    }
}

TEST_F(LevelTemplates, BuildSitesLieBesideTheRoadsInsideThePlayField) {
    for (int l = 0; l < kLevelCount; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        GameObject* level = loadLenient(e, l);
        level->setActive(true);
        std::vector<Box> bands;
        for (const auto& road : level->children()) {
            // rfind with position 0 tests whether the name starts with "Road"; BossRoad does not
            // start that way and is named separately.
            if (road->name.rfind("Road", 0) != 0 && road->name != "BossRoad")
                continue;
            const auto line = walkingLine(road.get());
            for (std::size_t i = 0; i + 1 < line.size(); ++i) {
                const Vec2 a = line[i], b = line[i + 1];
                // One band per stretch, widened on all four sides, so it also reaches past both
                // ends and leaves no gap at a corner. The stretch (0, 0) to (3, 0) becomes the box
                // from (-0.45, -0.45) to (3.45, 0.45). min and max make the result independent of
                // the walking direction.
                bands.push_back(
                    {{std::min(a.x, b.x) - kRoadHalfWidth, std::min(a.y, b.y) - kRoadHalfWidth},
                     {std::max(a.x, b.x) + kRoadHalfWidth, std::max(a.y, b.y) + kRoadHalfWidth}});
            }
        }
        const auto sites = tagged(level, "BuildSite");
        EXPECT_GE(sites.size(), 6u);
        EXPECT_LE(sites.size(), 12u);
        // Holds the pads already checked. Each new pad is compared with those and added at the end
        // of its turn, so every pair is tested once and no pad meets itself.
        std::vector<Box> pads;
        for (auto* s : sites) {
            SCOPED_TRACE(s->name);
            const Vec2 p = at(s);
            const Box pad{{p.x - kSiteHalfW, p.y - kSiteHalfH},
                          {p.x + kSiteHalfW, p.y + kSiteHalfH}};
            for (const Box& b : bands)
                EXPECT_FALSE(pad.overlaps(b)) << "build site on a road at " << p.x << ", " << p.y;
            for (const Box& o : pads)
                EXPECT_FALSE(pad.overlaps(o)) << "two build sites overlap";
            EXPECT_GE(pad.min.x, -kScreenHalfW);
            EXPECT_LE(pad.max.x, kScreenHalfW);
            EXPECT_GE(pad.min.y, kFieldBottom);
            EXPECT_LE(pad.max.y, kFieldTop);
            // beside a road: within a tower's reach of the walking line
            bool near = false;
            // Each band grows by one more unit on every side and the pad must overlap at least one
            // of them. Above a level road at y 0 the grown band ends at 1.45, so a pad centred at
            // 1.6 (lower edge 1.28) is near enough and one at 2.0 (lower edge 1.68) is too far.
            for (const Box& b : bands)
                near =
                    near || Box{{b.min.x - 1.0f, b.min.y - 1.0f}, {b.max.x + 1.0f, b.max.y + 1.0f}}
                                .overlaps(pad);
            EXPECT_TRUE(near) << "build site far from every road";
            auto* sprite = s->get<engine::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->sprite, "art/world/build_site_free.svg");
            pads.push_back(pad);
        }
    }
}

// A tower's tap area reaches above its site; a free site whose middle lies in the tap area of
// a tower built next to it could not be tapped any more (the tap would select that tower).
TEST_F(LevelTemplates, EveryFreeBuildSiteCanBeTappedWithTowersOnEveryOtherSite) {
    // The tap areas of every tower template, as boxes around the site the tower stands on.
    std::vector<Box> tapAreas;
    // Lists the template folder on disk, so a new tower file is covered without a change here. The
    // listing order is unspecified, which does not matter because the boxes are only collected.
    for (const auto& entry :
         std::filesystem::directory_iterator(e.resources().root() / "templates" / "towers")) {
        // Template references carry no file extension, so stem() cuts it off.
        const std::string ref = "templates/towers/" + entry.path().stem().string();
        const engine::Template& tpl = e.templates().get(ref);
        GameObject* body = tpl.prototype ? tpl.prototype->find("TowerCollider") : nullptr;
        auto* box = body ? body->get<engine::BoxCollider2D>() : nullptr;
        if (!box)
            continue; // the menus
        // Adds only the object's own local position, so the box is relative to the tower as long
        // as TowerCollider hangs directly under the tower's root, unscaled.
        const Vec2 centre = body->transform.localPosition.xy() + box->offset;
        tapAreas.push_back({centre - box->size * 0.5f, centre + box->size * 0.5f});
    }
    // Without any box the loops below would compare nothing and the test would pass without having
    // checked a thing.
    ASSERT_FALSE(tapAreas.empty());
    for (int l = 0; l < kLevelCount; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        GameObject* level = loadLenient(e, l);
        level->setActive(true);
        const auto sites = tagged(level, "BuildSite");
        EXPECT_GE(sites.size(), 6u);
        for (auto* built : sites)
            for (auto* free : sites) {
                // The distance from a site to itself is zero, which a tower's own tap area may
                // well contain.
                if (built == free)
                    continue;
                // The offset from the built site to the free one is in the same frame as the tap
                // areas. With an area from (-0.5, -0.3) to (0.5, 1.2), a free site one unit above
                // gives (0, 1) and is covered, while one unit below gives (0, -1) and is not. That
                // asymmetry is why both orders of each pair are tried.
                const Vec2 d = at(free) - at(built);
                for (const Box& area : tapAreas)
                    EXPECT_FALSE(d.x > area.min.x && d.x < area.max.x && d.y > area.min.y &&
                                 d.y < area.max.y)
                        << "a tower on " << built->name << " covers the middle of " << free->name;
            }
    }
}

TEST_F(LevelTemplates, TapTargetsAndWaypointsCarryTheirColliders) {
    // Read from the files, so this holds before the collider types are part of the build.
    for (int l = 0; l < kLevelCount; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        const nlohmann::json level = readLevelJson(e, l);
        std::map<std::string, int> byTag;
        // A std::function rather than auto, because the lambda calls itself for the children and
        // needs a name it can capture by reference.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
            const std::string tag = o.value("tag", "");
            std::set<std::string> types;
            std::string layer;
            // The empty array as default lets objects without components pass through the same
            // loop.
            for (const auto& c : o.value("components", nlohmann::json::array())) {
                types.insert(c.value("type", ""));
                // One layer is kept per object; if several components name one, the last wins.
                if (c.contains("layer"))
                    layer = c["layer"].get<std::string>();
            }
            const std::string name = o.value("name", "");
            if (tag == "WayPoint") {
                EXPECT_TRUE(types.count("WayPoint")) << name;
                EXPECT_TRUE(types.count("CircleCollider2D")) << name;
            } else if (tag == "Respawn") {
                EXPECT_TRUE(types.count("WayPoint")) << name << ": the first walking direction";
            } else if (tag == "Finish") {
                EXPECT_TRUE(types.count("CircleCollider2D")) << name;
            } else if (tag == "Path") {
                EXPECT_TRUE(types.count("BoxCollider2D")) << name;
                EXPECT_EQ(layer, "Path") << name;
            } else if (tag == "BuildSite") {
                EXPECT_TRUE(types.count("BoxCollider2D")) << name;
            }
            if (!tag.empty())
                ++byTag[tag];
            for (const auto& ch : o.value("children", nlohmann::json::array()))
                walk(ch);
        };
        walk(level);
        // Indexing a missing tag creates a zero count, so a level without any Path object fails
        // here rather than throwing.
        EXPECT_GT(byTag["Path"], 0);
    }
}

TEST_F(LevelTemplates, EveryColliderIsOnALayerThatMeetsWhatItMust) {
    const auto layers = engine::CollisionLayers::fromJson(
        e.templates().readJson("physics/layers.json"), "physics/layers.json");
    // the layer each tagged collider needs, and whether road enemies must meet it
    const std::map<std::string, std::pair<std::string, bool>> need = {
        {"WayPoint", {"WayPoint", true}},
        {"Finish", {"Finish", true}},
        {"Path", {"Path", false}},
        {"BuildSite", {"BuildSite", false}},
    };
    for (int l = 0; l < kLevelCount; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
            for (const auto& c : o.value("components", nlohmann::json::array())) {
                // In this test a component counts as a collider when it has a "layer" entry; its
                // type is not looked at.
                if (!c.contains("layer"))
                    continue;
                const std::string layer = c["layer"].get<std::string>();
                EXPECT_TRUE(layers.has(layer)) << o.value("name", "") << ": " << layer;
                auto it = need.find(o.value("tag", ""));
                // An ASSERT inside the lambda leaves only this call: the object's other components
                // and its children are skipped, but its siblings are still checked. Only the four
                // tags in the table may carry a layer, so a Respawn with a collider fails too.
                ASSERT_NE(it, need.end()) << o.value("name", "") << " has a collider but no role";
                EXPECT_EQ(layer, it->second.first) << o.value("name", "");
                // Checked in both directions: waypoints and exits must meet enemies, and paths and
                // build sites must not.
                EXPECT_EQ(layers.touches(layer, "Enemy"), it->second.second) << layer;
                EXPECT_TRUE(c.value("isTrigger", false))
                    << o.value("name", "") << ": nothing on a level pushes";
            }
            for (const auto& ch : o.value("children", nlohmann::json::array()))
                walk(ch);
        };
        walk(readLevelJson(e, l));
    }
}

/// The walking direction an enemy needs on a stretch from `a` to `b` (roads run straight up,
/// down, left or right): up shows its back, down and sideways its front, and the side is
/// the way it walks (for up and down the generator picks the side the road turns to).
bool directionFits(const std::string& dir, Vec2 a, Vec2 b) {
    // Level stretches are settled first, so the tests below only see upright ones. From (0, 0) to
    // (3, 0) only FRONT_RIGHT fits.
    if (a.y == b.y)
        return dir == (b.x > a.x ? "FRONT_RIGHT" : "FRONT_LEFT");
    // The names are compared letter by letter with those in the level files, BLACK_ included, so a
    // renamed direction has to change in both places.
    if (b.y > a.y)
        return dir == "BLACK_RIGHT" || dir == "BLACK_LEFT";
    return dir == "FRONT_RIGHT" || dir == "FRONT_LEFT";
}

TEST_F(LevelTemplates, EveryPointOfARoadFacesTheEnemyAlongTheNextStretch) {
    for (int l = 0; l < kLevelCount; ++l) {
        const nlohmann::json level = readLevelJson(e, l);
        for (const auto& road : level["children"]) {
            const std::string roadName = road.value("name", "");
            if (roadName.rfind("Road", 0) != 0 && roadName != "BossRoad")
                continue;
            SCOPED_TRACE("level " + std::to_string(l) + " " + roadName);
            struct Point {
                Vec2 at;
                std::string dir;
            };
            std::vector<Point> line;
            // Points are taken in file order and from the road's direct children only. Unlike
            // walkingLine nothing is regrouped by tag, so the file itself has to list spawn,
            // waypoints and exit in walking order.
            for (const auto& o : road["children"]) {
                const std::string tag = o.value("tag", "");
                if (tag != "Respawn" && tag != "WayPoint" && tag != "Finish")
                    continue;
                // The position is used as stored, without the road's own offset; only differences
                // between points of the same road matter here.
                Point p{{o["position"][0].get<float>(), o["position"][1].get<float>()}, ""};
                // A point without a WayPoint component keeps an empty direction, which fits no
                // stretch. The last point may be like that, since the loop below never asks where
                // it faces.
                for (const auto& c : o.value("components", nlohmann::json::array()))
                    if (c.value("type", "") == "WayPoint")
                        p.dir = c.value("animationWalkPosition", "");
                line.push_back(p);
            }
            ASSERT_GE(line.size(), 3u);
            for (std::size_t i = 0; i + 1 < line.size(); ++i)
                EXPECT_TRUE(directionFits(line[i].dir, line[i].at, line[i + 1].at))
                    << "point " << i << " faces " << line[i].dir;
        }
    }
}

TEST_F(LevelTemplates, EveryFieldIsDrawnWithExistingArt) {
    std::set<std::string> grounds;
    for (int l = 0; l < kLevelCount; ++l) {
        SCOPED_TRACE("level " + std::to_string(l));
        GameObject* level = loadLenient(e, l);
        std::vector<engine::SpriteRenderer*> sprites;
        // The level is left inactive in this test, so the search is told to include inactive
        // objects.
        level->getAllInChildren(sprites, true);
        std::set<std::string> kinds;
        for (auto* s : sprites) {
            EXPECT_TRUE(e.resources().exists(s->sprite)) << s->sprite;
            kinds.insert(s->sprite);
        }
        GameObject* ground = level->find("Ground");
        ASSERT_NE(ground, nullptr);
        ASSERT_GT(ground->childCount(), 0u);
        // The first child of Ground stands for the whole ground when the regions are compared.
        grounds.insert(ground->child(0)->get<engine::SpriteRenderer>()->sprite);
        // a finished map: spawn and exit markers and several kinds of scenery
        EXPECT_TRUE(kinds.count("art/world/marker_spawn.svg"));
        EXPECT_TRUE(kinds.count("art/world/marker_exit.svg"));
        int decoKinds = 0;
        // Adds 1 for each match. kinds is a set, so a decoration placed twenty times still counts
        // as one kind.
        for (const auto& k : kinds)
            decoKinds += k.find("/deco_") != std::string::npos;
        EXPECT_GE(decoKinds, 4);
    }
    // Counts the different ground pictures over all levels; which level uses which is not checked.
    EXPECT_EQ(grounds.size(), 5u) << "the five regions of the world look different";
}

TEST_F(LevelTemplates, EveryLevelLoadsThroughTheTemplateLibrary) {
    // Unlike the tests above, this one uses the normal loading path, which leaves nothing out, so
    // it can only run once every component type is registered. GTEST_SKIP also returns from the
    // test.
    const auto missing = missingTypes(e);
    if (!missing.empty()) {
        std::string names;
        for (const auto& m : missing)
            names += " " + m;
        GTEST_SKIP() << "component types not in this build yet:" << names;
    }
    for (int l = 0; l < kLevelCount; ++l) {
        const auto& t = e.templates().get(levelPath(l));
        GameObject* level = e.scene().instantiate(t);
        EXPECT_EQ(level->name, levelRootName(l));
    }
}

TEST_F(LevelTemplates, ScreenshotsOfTheFieldsShowAFilledScreen) {
    // GATEHOLD_LEVEL_SHOTS=<folder> keeps the pictures for a look.
    const char* keep = std::getenv("GATEHOLD_LEVEL_SHOTS");
    const std::filesystem::path dir = keep ? keep : h.dataDir();
    for (int l = 0; l < kLevelCount; ++l) {
        GameObject* level = loadLenient(e, l);
        level->setActive(true);
        // Runs a frame with the level active before the picture is taken.
        h.step(1);
        const auto file = dir / ("level_" + std::to_string(l) + ".png");
        // Must hold before the size is read, because file_size throws when the file does not
        // exist.
        ASSERT_TRUE(h.screenshot(file));
        EXPECT_GT(std::filesystem::file_size(file), 50000u) << "a blank screen compresses small";
        // Removes the level and runs one more frame before the next is loaded, so that a picture
        // shows one level and not several on top of each other.
        level->destroy();
        h.step(1);
    }
}

} // namespace
