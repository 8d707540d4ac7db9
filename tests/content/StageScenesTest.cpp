// The side-scrolling stage's scenes as content: "intro", "fase1" and "end" name only files
// that exist and objects that are there, carry the tags and markers the stage's code and the
// coming enemies and boss look for, and every walking surface of "fase1" can be reached from
// the hero's start with the jumps of content/stage/hero.md - the way to the boss arena even
// without ladders, which the touch controls cannot climb.

#include "ContentJson.h"
#include "StageTable.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kContent = GATEHOLD_CONTENT_DIR;

// Throws when the file cannot be opened or parsed, which gtest reports as a failure of the running
// test.
json readScene(const std::string& name) {
    const fs::path path = kContent / "scenes" / (name + ".json");
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path.string() + ": cannot be opened");
    return json::parse(in);
}

/// One object of a scene with its world position (the stage's scenes neither turn nor scale
/// the objects that carry colliders).
struct Placed {
    // Points into the parsed scene, which must therefore outlive this entry and stay unmodified.
    const json* object = nullptr;
    std::string path; ///< "Lift_Pit/Plataforma"
    double x = 0.0, y = 0.0;
    bool active = true; ///< it and every parent start switched on
};

// Appends the objects depth first, parent before children, and adds up positions on the way down:
// a child at (1, 3) under a parent at (10, 2) is placed at (11, 5).
void collect(const json& list, const std::string& prefix, double px, double py, bool active,
             std::vector<Placed>& out) {
    for (const json& o : list) {
        Placed p;
        p.object = &o;
        p.path = prefix + o.value("name", "");
        // An object without a position sits on its parent's origin. Only x and y are used.
        const json pos = o.value("position", json::array({0, 0, 0}));
        p.x = px + pos[0].get<double>();
        p.y = py + pos[1].get<double>();
        // One parent that is switched off makes everything below it inactive, whatever the
        // children say themselves.
        p.active = active && o.value("active", true);
        out.push_back(p);
        if (o.contains("children"))
            collect(o["children"], p.path + "/", p.x, p.y, p.active, out);
    }
}

// The result points into `scene`, so pass a named object that lives as long as the result, not a
// temporary.
std::vector<Placed> objectsOf(const json& scene) {
    std::vector<Placed> out;
    collect(scene.at("objects"), "", 0.0, 0.0, true, out);
    return out;
}

using contentjson::component;

/// Every string of a scene that names a file of the content, with where it is.
void filesNamed(const json& j, const std::string& where, std::vector<std::string>& out) {
    if (j.is_object()) {
        // The key decides whether a string is a file. Templates are written without their
        // extension, so "templates/stage/Hero" is collected as "templates/stage/Hero.json". Other
        // values are searched recursively, which reaches components and children at any depth.
        for (const auto& [key, value] : j.items()) {
            if (value.is_string() && (key == "sprite" || key == "pressedSprite" || key == "clip" ||
                                      key == "clickSound" || key == "font"))
                out.push_back(value.get<std::string>());
            else if (value.is_string() && key == "template")
                out.push_back(value.get<std::string>() + ".json");
            else
                filesNamed(value, where, out);
        }
    } else if (j.is_array()) {
        for (const json& v : j)
            filesNamed(v, where, out);
    }
}

class StageScene : public ::testing::TestWithParam<const char*> {};

TEST_P(StageScene, NamesOnlyFilesAndObjectsThatExist) {
    const json scene = readScene(GetParam());
    std::vector<std::string> files;
    filesNamed(scene, GetParam(), files);
    for (const std::string& f : files)
        EXPECT_TRUE(fs::exists(kContent / f))
            << "scenes/" << GetParam() << ".json names \"" << f
            << "\", which is not in content/; fix the path or add the file";

    const auto objects = objectsOf(scene);
    std::set<std::string> paths;
    // References name objects by full path, "Lift_Pit/Plataforma" for a child, so full paths are
    // what is collected.
    for (const Placed& p : objects)
        paths.insert(p.path);
    // Reference fields of the stage's components and the buttons' calls.
    const std::set<std::string> refFields = {"inicio",        "fim",          "plataforma",
                                             "colliderIntro", "finishedMark", "object"};
    // A std::function because the lambda calls itself by name, which a lambda held in an `auto`
    // variable cannot do through a capture.
    std::function<void(const json&, const std::string&)> refs = [&](const json& j,
                                                                    const std::string& at) {
        if (j.is_object()) {
            for (const auto& [key, value] : j.items()) {
                if (value.is_string() && refFields.count(key))
                    EXPECT_TRUE(paths.count(value.get<std::string>()))
                        << "scenes/" << GetParam() << ".json, " << at << ": \"" << key
                        << "\" names \"" << value.get<std::string>()
                        << "\", which is no object of the scene";
                else
                    refs(value, at);
            }
        } else if (j.is_array()) {
            for (const json& v : j)
                refs(v, at);
        }
    };
    // objectsOf has already flattened the tree, so searching only the components covers children
    // too, and each message names the object that really holds the reference.
    for (const Placed& p : objects)
        if (p.object->contains("components"))
            refs((*p.object)["components"], p.path);
}

INSTANTIATE_TEST_SUITE_P(Scenes, StageScene, ::testing::Values("intro", "fase1", "end"));

/// The methods the screens' buttons call, and the component that has them.
TEST(StageScreens, ButtonsCallTheirScreensOperations) {
    // The calls expected of one screen. `methods` is compared as a whole, so a button added to the
    // scene needs its method added here.
    struct Case {
        const char* scene;
        const char* owner; ///< the component on the buttons' target
        std::set<std::string> methods;
    };
    const Case cases[] = {
        {"intro", "Intro", {"PlayGame", "QuitGame", "BackToMenu"}},
        {"end", "StageEnd", {"BackToMenu", "Quit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("scenes/") + c.scene + ".json");
        const json scene = readScene(c.scene);
        std::set<std::string> called;
        for (const Placed& p : objectsOf(scene))
            if (const json* b = component(*p.object, "Button"))
                for (const json& call : b->value("onClick", json::array())) {
                    // at() throws when a call lacks its method or object, so an incomplete call
                    // fails the test and is not skipped.
                    called.insert(call.at("method").get<std::string>());
                    const std::string target = call.at("object").get<std::string>();
                    for (const Placed& t : objectsOf(scene))
                        if (t.path == target) {
                            // A target that is no object of the scene never gets here;
                            // NamesOnlyFilesAndObjectsThatExist reports it, since "object" is one
                            // of its reference fields.
                            EXPECT_NE(component(*t.object, c.owner), nullptr)
                                << p.path << " calls " << call.at("method") << " on " << target
                                << ", which has no " << c.owner;
                        }
                }
        // Set equality works both ways: an expected method that no button calls fails, and so does
        // a call to a method not listed.
        EXPECT_EQ(called, c.methods) << "every button of the screen, each once";
    }
}

// ---- fase1 ---------------------------------------------------------------------------------

struct Surface {
    // A walkable top edge, reduced to a horizontal span and a height. The name is the object's
    // path in the scene and identifies the surface in reachable(), so paths must be unique. For
    // fixed ground `low` equals `high`.
    std::string name;
    double left = 0.0, right = 0.0;
    double low = 0.0, high = 0.0; ///< top of the surface; a lift's goes from low to high
    bool startsOff = false;       ///< switched on by a door
};

// Only the middle line of a ladder's box is kept; laddered() allows for the distance to a
// surface's ends.
struct Ladder {
    std::string name;
    double x = 0.0, bottom = 0.0, top = 0.0;
};

// Copying a Level is fine: the object pointers inside `objects` lead to the scene that readLevel
// keeps alive, not into the Level.
struct Level {
    std::vector<Surface> surfaces;
    std::vector<Ladder> ladders;
    std::vector<Placed> objects;
};

// Builds the level in two passes. Lifts come first, because their heights come from their markers;
// the second pass then adds the remaining solid platforms and the ladders, leaving out the boxes
// already taken as lifts.
Level readLevel() {
    // Static because the Placed entries of each returned Level point into it; a local scene would
    // leave them dangling.
    static const json scene = readScene("fase1");
    Level level;
    level.objects = objectsOf(scene);
    std::set<std::string> lifted;
    for (const Placed& p : level.objects)
        if (const json* pv = component(*p.object, "PlataformaVertical")) {
            const std::string platform = pv->at("plataforma").get<std::string>();
            double a = 0, b = 0;
            const Placed* plat = nullptr;
            for (const Placed& q : level.objects) {
                if (q.path == pv->at("inicio").get<std::string>())
                    a = q.y;
                if (q.path == pv->at("fim").get<std::string>())
                    b = q.y;
                if (q.path == platform)
                    plat = &q;
            }
            // A lift whose platform is not in the scene is left out here; its broken "plataforma"
            // reference already fails NamesOnlyFilesAndObjectsThatExist.
            if (!plat)
                continue;
            // A lift's platform must carry a BoxCollider2D with both size and offset, since this
            // code reads them without a default.
            const json& box = *component(*plat->object, "BoxCollider2D");
            const double w = box.at("size")[0].get<double>();
            // Distance from the platform's origin up to its walking surface. With offset 0.1 and
            // height 0.4 it is 0.3, so markers at y 2 and 6 give a surface that travels from 2.3
            // to 6.3. min and max let either marker be the upper one.
            const double top =
                box.at("offset")[1].get<double>() + box.at("size")[1].get<double>() / 2;
            // The platform's own position is replaced by the markers' (parent at the origin).
            level.surfaces.push_back({platform, plat->x - w / 2, plat->x + w / 2,
                                      std::min(a, b) + top, std::max(a, b) + top, false});
            // Keeps the second pass from adding the platform again as fixed ground at the height
            // where it is drawn in the scene.
            lifted.insert(platform);
        }
    for (const Placed& p : level.objects) {
        const json* box = component(*p.object, "BoxCollider2D");
        if (!box || lifted.count(p.path))
            continue;
        const double w = box->at("size")[0].get<double>();
        const double h = box->at("size")[1].get<double>();
        const json off = box->value("offset", json::array({0, 0}));
        // The centre of the box in world units. A box centred at y 1 with height 2 has its surface
        // at 2.
        const double cx = p.x + off[0].get<double>(), cy = p.y + off[1].get<double>();
        const std::string tag = p.object->value("tag", "");
        // Triggers are passed over because they hold nobody up. A platform that starts inactive is
        // still listed, marked as startsOff, so that the door's bridge takes part in the search.
        if (tag == "plataformas" && !box->value("isTrigger", false))
            level.surfaces.push_back(
                {p.path, cx - w / 2, cx + w / 2, cy + h / 2, cy + h / 2, !p.active});
        if (tag == "escadas")
            level.ladders.push_back({p.path, cx, cy - h / 2, cy + h / 2});
    }
    return level;
}

// Returns the first object made from the Hero template, or null. The pointer leads into
// level.objects and is valid only while that Level lives unchanged.
const Placed* hero(const Level& level) {
    for (const Placed& p : level.objects)
        if (p.object->value("template", "") == "templates/stage/Hero")
            return &p;
    return nullptr;
}

/// Whether a jump (or a walk, or a drop) takes the hero from `a` onto `b`.
bool jumpable(const Surface& a, const Surface& b, const stage_table::Hero& h,
              const stage_table::Limits& lim) {
    // The horizontal distance between the spans, on whichever side `b` lies, and 0 when they
    // overlap. From 0..10 to 12..15 it is 2; from 0..10 to -5..-3 it is 3.
    const double gap = std::max({0.0, b.left - a.right, a.left - b.right});
    // The best moment: the lift `a` at its highest, the lift `b` at its lowest.
    const double rise = b.low - a.high;
    // Only upward steps are limited; a drop has a negative rise and passes. This makes the check
    // one-way: a hero may get down from `a` to `b` and not back.
    if (rise > lim.highestStep)
        return false;
    // The stricter of two limits counts: the table's widest gap, or a share of the hero's reach at
    // this rise. If these are 4 and 3.5, a gap of 3.6 is refused.
    const double allowed = std::min(lim.widestGap, stage_table::kGapShare * h.reach(rise));
    return gap <= allowed;
}

/// Whether a ladder joins `a` and `b`: it stands on or beside both, and reaches from one
/// surface to above the other.
bool laddered(const Surface& a, const Surface& b, const Ladder& l) {
    // Up to 1 unit past either end still counts: a surface from 2 to 6 accepts a ladder with x
    // from 1 to 7.
    auto beside = [&](const Surface& s) { return l.x >= s.left - 1.0 && l.x <= s.right + 1.0; };
    // The ladder may start up to 0.2 above the surface and must end at least 0.5 above it. One
    // from 0 to 5 serves surfaces from -0.2 to 4.5. A lift has to fit with its whole travel.
    auto within = [&](const Surface& s) {
        return s.low >= l.bottom - 0.2 && s.high <= l.top - 0.5;
    };
    return beside(a) && beside(b) && within(a) && within(b);
}

// Flood fill from the surface under the hero's start; returns the names of the surfaces found.
// Without a hero, or with none standing on a surface, the set is empty and the tests that look up
// a name in it fail.
std::set<std::string> reachable(const Level& level, bool withLadders) {
    const auto table = stage_table::read(kContent / "stage" / "hero.md");
    const auto h = stage_table::hero(table);
    const auto lim = stage_table::limits(table);
    const Placed* start = hero(level);
    // Pointers into level.surfaces, which stay valid because the level is const here.
    std::vector<const Surface*> todo;
    std::set<std::string> seen;
    // The hero's y is compared directly with the surface height, with a tolerance of 0.3: a
    // surface at 1.0 accepts a start strictly between about 0.7 and 1.3.
    for (const Surface& s : level.surfaces)
        if (start && start->x >= s.left && start->x <= s.right && std::abs(start->y - s.high) < 0.3)
            todo.push_back(&s), seen.insert(s.name);
    while (!todo.empty()) {
        const Surface* a = todo.back();
        todo.pop_back();
        for (const Surface& b : level.surfaces) {
            // Surfaces are marked as seen when queued, so none is queued twice from here and the
            // loop ends even where jumps lead in circles.
            if (seen.count(b.name))
                continue;
            // startsOff is not consulted, so a surface that a door switches on counts as present.
            // The chasm test relies on this and removes the bridge itself.
            bool ok = jumpable(*a, b, h, lim);
            if (withLadders)
                for (const Ladder& l : level.ladders)
                    ok = ok || laddered(*a, b, l);
            if (ok)
                todo.push_back(&b), seen.insert(b.name);
        }
    }
    return seen;
}

TEST(StageLevel, HeroStartsOnTheGroundAboveTheFallLine) {
    const Level level = readLevel();
    const Placed* start = hero(level);
    ASSERT_NE(start, nullptr) << "fase1 has no object from templates/stage/Hero";
    const auto lim = stage_table::limits(stage_table::read(kContent / "stage" / "hero.md"));
    EXPECT_GE(start->y, 1.0);
    // `low` is a lift's lowest point, so the whole travel is held above the limit.
    for (const Surface& s : level.surfaces)
        EXPECT_GE(s.low, lim.lowestSurface)
            << s.name << ": its surface at " << s.low
            << " is too close to the fall line; raise it (hero.md, \"Lowest surface\")";
}

TEST(StageLevel, EveryPlatformCanBeReachedWithTheTablesJumps) {
    const Level level = readLevel();
    // Guards against an empty pass: with no surfaces read, the loop below would check nothing and
    // succeed.
    ASSERT_GE(level.surfaces.size(), 10u);
    const auto seen = reachable(level, true);
    for (const Surface& s : level.surfaces)
        EXPECT_TRUE(seen.count(s.name))
            << s.name << " (x " << s.left << " to " << s.right << ", surface " << s.low
            << ") cannot be reached with the jumps of content/stage/hero.md; narrow the gap "
               "or lower the step";
}

TEST(StageLevel, TheBossArenaCanBeReachedWithoutLadders) {
    const Level level = readLevel();
    const auto seen = reachable(level, false);
    // Surface names are full paths, so "Ground_Arena" must stay a top-level object of the scene;
    // moving it under a parent changes its name here.
    EXPECT_TRUE(seen.count("Ground_Arena"))
        << "with the touch controls (no climbing) the hero never reaches the arena";
}

TEST(StageLevel, TheWayCrossesTheChasmOnlyOverTheDoorsBridge) {
    const Level level = readLevel();
    const Placed* door = nullptr;
    for (const Placed& p : level.objects)
        if (component(*p.object, "DoorCollider"))
            door = &p;
    ASSERT_NE(door, nullptr) << "fase1 has no DoorCollider";
    // "colliderIntro" holds an object path, the same form as Surface::name, so the two compare
    // directly.
    const std::string bridge = component(*door->object, "DoorCollider")->at("colliderIntro");
    // The bridge is erased from a copy, so `level` keeps it for the comparison and for the
    // startsOff check below.
    Level without = level;
    std::erase_if(without.surfaces, [&](const Surface& s) { return s.name == bridge; });
    const auto seen = reachable(level, false);
    const auto seenWithout = reachable(without, false);
    // Both halves are needed: an arena that is unreachable in any case would satisfy the second
    // expectation without proving anything about the bridge.
    EXPECT_TRUE(seen.count("Ground_Arena"));
    EXPECT_FALSE(seenWithout.count("Ground_Arena"))
        << "the arena can be reached without the door's " << bridge << "; the door does nothing";
    // Starts false, so a "colliderIntro" that names no surface fails the check as well.
    bool starsOff = false;
    for (const Surface& s : level.surfaces)
        if (s.name == bridge)
            starsOff = s.startsOff;
    EXPECT_TRUE(starsOff) << bridge << " must start switched off (\"active\": false)";
}

TEST(StageLevel, CarriesTheTagsAndMarkersTheStageLooksFor) {
    const Level level = readLevel();
    std::map<std::string, int> tags, types;
    for (const Placed& p : level.objects) {
        tags[p.object->value("tag", "")]++;
        if (p.object->contains("components"))
            for (const json& c : (*p.object)["components"])
                types[c.value("type", "")]++;
        // The tag counted above is only the one written in the scene, so hearts placed from the
        // template are recognised by the template's name.
        if (p.object->value("template", "") == "templates/stage/Heart")
            tags["heart"]++;
    }
    struct Want {
        const char* what;
        int count;
        int atLeast;
    };
    // operator[] gives 0 for a tag or type that does not occur, so a missing one is reported as
    // too few.
    const Want wants[] = {
        {"plataformas", tags["plataformas"], 10},
        {"escadas", tags["escadas"], 2},
        {"Edge", tags["Edge"], 4},
        {"heart", tags["heart"], 3},
        {"leftColider", tags["leftColider"], 1},
        {"rightColider", tags["rightColider"], 1},
        {"centerColider", tags["centerColider"], 1},
        {"centerTopColider", tags["centerTopColider"], 1},
        {"PlataformaVertical", types["PlataformaVertical"], 2},
        {"DoorCollider", types["DoorCollider"], 1},
    };
    for (const Want& w : wants)
        EXPECT_GE(w.count, w.atLeast) << "fase1: too few \"" << w.what << "\"";
    // Being the only one matters for ArenaMarkersSitInTheArenaInOrder too, which keeps a single
    // object per tag.
    for (const char* one : {"leftColider", "rightColider", "centerColider", "centerTopColider"})
        EXPECT_EQ(tags[one], 1) << "fase1: the arena has exactly one \"" << one << "\"";
}

TEST(StageLevel, ArenaMarkersSitInTheArenaInOrder) {
    const Level level = readLevel();
    // Later objects overwrite earlier ones with the same tag. That is harmless for shared tags, as
    // only the four arena markers are looked up.
    std::map<std::string, const Placed*> m;
    for (const Placed& p : level.objects)
        m[p.object->value("tag", "")] = &p;
    const Surface* arena = nullptr;
    for (const Surface& s : level.surfaces)
        if (s.name == "Ground_Arena")
            arena = &s;
    ASSERT_NE(arena, nullptr);
    // Looking up an absent tag yields a null pointer, so this must stop the test before the
    // positions are read.
    ASSERT_TRUE(m["leftColider"] && m["rightColider"] && m["centerColider"] &&
                m["centerTopColider"]);
    // Together these demand, strictly, arena left < leftColider < centerColider < rightColider <
    // arena right.
    EXPECT_GT(m["leftColider"]->x, arena->left);
    EXPECT_LT(m["rightColider"]->x, arena->right);
    EXPECT_LT(m["leftColider"]->x, m["centerColider"]->x);
    EXPECT_LT(m["centerColider"]->x, m["rightColider"]->x);
    EXPECT_NEAR(m["centerTopColider"]->x, m["centerColider"]->x, 0.5);
    EXPECT_GT(m["centerTopColider"]->y, m["centerColider"]->y + 2.0)
        << "centerTopColider is above the boss's head";
}

} // namespace
