// The stage played as a player plays it, from scripts in tests/stage/data: the intro's Play
// button, then fase1 with held keys, taps of the thumb controls and their timing, up to the
// boss arena's entrance; and a run that falls until its lives are gone and "end" loads.
//
// A script has one step a line, `<seconds> <action> [arguments]`; `#` starts a comment.
//
//   hold KEY / release KEY      a key held from the next frame on / let go (KEY: left right up
//                               down space x z back)
//   press KEY                   down for one frame, then up
//   finger N down X Y           finger N touches the screen at a logical point (1280 x 720)
//   finger N move X Y / up      slides there / is lifted
//   tap X Y                     a tap of the mouse pointer
//   wait                        nothing: the seconds pass
//   print / trace               writes where the hero is, now / every frame for the seconds
//   until CONDITION             steps until the condition holds, `<seconds>` being its budget
//   expect CONDITION            the condition holds now
//
// After every other action the run goes on for `<seconds>` of game time (0: the next line
// lands in the same frame). Conditions: `scene NAME`, `lives TEXT` (the overlay's counter),
// `x>= V`, `x<= V`, `y>= V`, `y<= V` (the hero's feet, world units), `near X Y` (within half a
// unit), `on OBJECT` (standing on the object's collider, by its path in the scene),
// `below OBJECT` (the object's top is lower than the hero's feet, the hero over it),
// `top OBJECT >= V` / `top OBJECT <= V` (the height of a collider's top: a moving platform),
// `ladder` / `off-ladder`, `flashing` (invulnerable and its sprite hidden in this frame),
// `steady` (invulnerability over).
//
// Besides what the scripts check, every frame checks that the lives counter shows the hero's
// health of this frame or the one before (it follows every change in the next frame).

#include "StageFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Text.h"
#include "stage/CanvasManager.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

using namespace stagetest;

namespace {

/// Frames the whole of one script may run, at 60 per second; a run that gets lost fails
/// instead of holding CI up.
constexpr int kFrameBudget = 60 * 150;
/// How close the hero's feet must be to a surface to stand on it, world units.
constexpr float kStandTolerance = 0.08f;
/// Fastest vertical speed still counted as standing (a lift moves at 1.4), units per second.
constexpr float kStandSpeed = 2.0f;
/// The hero's collider: its bottom stands this far above the object's position.
constexpr float kFeetOffset = 0.02f;
/// `near` means within this distance, world units.
constexpr float kNearDistance = 0.5f;

const std::filesystem::path kDataDir = GATEHOLD_STAGE_TEST_DATA_DIR;

/// One line of a script.
struct ScriptStep {
    int line = 0;                  ///< line number in the file, from 1
    float seconds = 0.0f;          ///< game time after the action, or the budget of `until`
    std::vector<std::string> word; ///< the action and its arguments
    std::string text;              ///< the line as written, for messages
};

std::vector<ScriptStep> readScript(const std::filesystem::path& file) {
    std::vector<ScriptStep> steps;
    std::ifstream in(file);
    EXPECT_TRUE(in) << "cannot read the script " << file;
    std::string raw;
    for (int n = 1; std::getline(in, raw); ++n) {
        const std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        ScriptStep s;
        s.line = n;
        s.text = raw;
        if (!(words >> s.seconds))
            continue; // blank or comment
        for (std::string w; words >> w;)
            s.word.push_back(w);
        EXPECT_FALSE(s.word.empty()) << file << ":" << n << ": a time without an action";
        if (!s.word.empty())
            steps.push_back(std::move(s));
    }
    return steps;
}

std::optional<engine::Key> keyNamed(const std::string& name) {
    static const std::pair<const char*, engine::Key> keys[] = {
        {"left", engine::Key::Left}, {"right", engine::Key::Right}, {"up", engine::Key::Up},
        {"down", engine::Key::Down}, {"space", engine::Key::Space}, {"x", engine::Key::X},
        {"z", engine::Key::Z},       {"back", engine::Key::Back},
    };
    for (const auto& [n, k] : keys)
        if (name == n)
            return k;
    return std::nullopt;
}

/// World rectangle of an object's box collider.
struct Box {
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f; ///< world units
};

} // namespace

class StagePlaythroughTest : public StageFixture {
protected:
    int frames = 0;                      ///< frames stepped by the script
    std::string lastHealth;              ///< the hero's health after the last frame
    int lowestLives = 1000;              ///< lowest health seen in fase1
    std::vector<std::string> scenesSeen; ///< every scene the run passed through
    std::string where;                   ///< the current step, for messages

    Player* hero() { return h.scene().name() == "fase1" ? Player::Instance() : nullptr; }
    engine::GameObject* object(const std::string& path) { return h.scene().find(path); }

    std::optional<std::string> livesLabel() {
        engine::GameObject* o = object("Controls/LivesPlate/Count");
        if (!o || !o->get<engine::Text>())
            return std::nullopt;
        return o->get<engine::Text>()->text;
    }

    std::optional<Box> box(const std::string& path) {
        engine::GameObject* o = object(path);
        auto* c = o ? o->get<engine::BoxCollider2D>() : nullptr;
        if (!c)
            return std::nullopt;
        const engine::Vec2 at = o->transform.position().xy() + c->offset;
        return Box{at.x - c->size.x / 2, at.x + c->size.x / 2, at.y - c->size.y / 2,
                   at.y + c->size.y / 2};
    }

    /// One frame, with the checks that hold in every frame.
    void frame() {
        h.step();
        ++frames;
        const std::string& name = h.scene().name();
        if (scenesSeen.empty() || scenesSeen.back() != name)
            scenesSeen.push_back(name);
        Player* p = hero();
        if (!p)
            return;
        const std::string health = CanvasManager::livesText(p->health);
        if (auto label = livesLabel())
            EXPECT_TRUE(*label == health || *label == lastHealth)
                << where << ": the counter shows " << *label << " for a health of " << health;
        lastHealth = health;
        lowestLives = std::min(lowestLives, int(p->health));
    }

    void run(float seconds) {
        for (int n = int(std::lround(seconds * 60.0f)); n > 0 && frames < kFrameBudget; --n)
            frame();
    }

    /// Whether `cond` holds; a condition the runner does not know fails the test.
    bool holds(const std::vector<std::string>& w) {
        const std::string& what = w.at(1);
        auto arg = [&](std::size_t i) { return w.size() > i ? w[i] : std::string(); };
        auto num = [&](std::size_t i) { return std::stof(arg(i)); };
        if (what == "scene")
            return h.scene().name() == arg(2);
        if (what == "lives")
            return livesLabel() == arg(2);
        Player* p = hero();
        if (!p)
            return false;
        const engine::Vec2 at = p->transform().position().xy();
        const float feet = at.y + kFeetOffset;
        if (what == "x>=")
            return at.x >= num(2);
        if (what == "x<=")
            return at.x <= num(2);
        if (what == "y>=")
            return feet >= num(2);
        if (what == "y<=")
            return feet <= num(2);
        if (what == "near")
            return std::hypot(at.x - num(2), at.y - num(3)) <= kNearDistance;
        if (what == "ladder")
            return p->OnLadder;
        if (what == "off-ladder")
            return !p->OnLadder;
        if (what == "flashing")
            return p->immortal && !sprite(*p).enabled();
        if (what == "steady")
            return !p->immortal;
        if (what == "on" || what == "below") {
            const auto b = box(arg(2));
            EXPECT_TRUE(b) << where << ": no object with a box collider at " << arg(2);
            if (!b)
                return false;
            const bool over = at.x >= b->left - 0.2f && at.x <= b->right + 0.2f;
            if (what == "below")
                return over && b->top < feet;
            return over && std::fabs(feet - b->top) <= kStandTolerance &&
                   std::fabs(body(*p).velocity.y) <= kStandSpeed;
        }
        if (what == "top") {
            const auto b = box(arg(2));
            if (!b)
                return false;
            return arg(3) == ">=" ? b->top >= num(4) : b->top <= num(4);
        }
        ADD_FAILURE() << where << ": unknown condition \"" << what << "\"";
        return false;
    }

    /// Plays one script; false when a step failed (the failures say which).
    bool play(const std::string& file) {
        const auto steps = readScript(kDataDir / file);
        EXPECT_FALSE(steps.empty());
        for (const ScriptStep& s : steps) {
            where = file + ":" + std::to_string(s.line) + " \"" + s.text + "\"";
            const auto& w = s.word;
            auto arg = [&](std::size_t i) { return w.size() > i ? w[i] : std::string(); };
            auto num = [&](std::size_t i) { return std::stof(arg(i)); };
            const std::string& act = w[0];
            if (act == "until") {
                const int budget = int(std::lround(s.seconds * 60.0f));
                int n = 0;
                while (!holds(w) && n < budget && frames < kFrameBudget) {
                    frame();
                    ++n;
                }
                if (!holds(w)) {
                    ADD_FAILURE() << where << ": not reached in " << s.seconds << " s" << state();
                    return false;
                }
                continue;
            }
            if (act == "expect") {
                if (!holds(w)) {
                    ADD_FAILURE() << where << ": does not hold" << state();
                    return false;
                }
                run(s.seconds);
                continue;
            }
            if (act == "hold" || act == "release" || act == "press") {
                const auto key = keyNamed(arg(1));
                if (!key) {
                    ADD_FAILURE() << where << ": no key named \"" << arg(1) << "\"";
                    return false;
                }
                if (act == "hold") {
                    h.keyDown(*key);
                } else if (act == "release") {
                    h.keyUp(*key);
                } else {
                    h.keyDown(*key);
                    frame();
                    h.keyUp(*key);
                }
            } else if (act == "finger") {
                const int id = std::stoi(arg(1));
                if (arg(2) == "down")
                    h.touchDown(id, {num(3), num(4)});
                else if (arg(2) == "move")
                    h.touchMove(id, {num(3), num(4)});
                else
                    h.touchUp(id);
            } else if (act == "tap") {
                h.tapScreen({num(1), num(2)});
                frames += 2;
            } else if (act == "print") {
                std::cout << where << state() << "\n";
            } else if (act == "trace") { // every frame for the seconds: to write a script
                for (int n = int(std::lround(s.seconds * 60.0f)); n > 0; --n) {
                    frame();
                    std::cout << state() << "\n";
                }
                continue;
            } else if (act != "wait") {
                ADD_FAILURE() << where << ": unknown action \"" << act << "\"";
                return false;
            }
            run(s.seconds);
            if (frames >= kFrameBudget) {
                ADD_FAILURE() << where << ": the run went past its budget of " << kFrameBudget
                              << " frames";
                return false;
            }
        }
        return true;
    }

    std::string state() {
        std::ostringstream out;
        out << " (scene " << h.scene().name() << ", frame " << frames;
        if (Player* p = hero()) {
            const engine::Vec2 at = p->transform().position().xy();
            out << ", hero at " << at.x << ", " << at.y << ", velocity " << body(*p).velocity.x
                << ", " << body(*p).velocity.y << ", health " << p->health
                << (p->OnLadder ? ", on a ladder" : "") << (p->isJumping ? ", jumping" : "");
        }
        out << ")";
        return out.str();
    }

    void startAtTheIntro() {
        h.engine().loadScene("intro");
        h.step();
        ASSERT_EQ(h.scene().name(), "intro");
        scenesSeen.push_back("intro");
    }
};

TEST_F(StagePlaythroughTest, FromTheIntroToTheBossArena) {
    startAtTheIntro();
    ASSERT_TRUE(play("fase1_run.txt"));
    EXPECT_EQ(h.scene().name(), "fase1");
    EXPECT_EQ(lowestLives, 2) << "one fall into a pit, one life";
    EXPECT_EQ(scenesSeen, (std::vector<std::string>{"intro", "fase1"}));
}

TEST_F(StagePlaythroughTest, FallingUntilTheLivesAreGoneEndsTheStage) {
    startAtTheIntro();
    ASSERT_TRUE(play("fase1_falls.txt"));
    EXPECT_EQ(scenesSeen, (std::vector<std::string>{"intro", "fase1", "end"}));
    EXPECT_EQ(lowestLives, 0);
}
