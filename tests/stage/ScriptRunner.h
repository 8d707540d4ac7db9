#pragma once
// Plays the stage from scripts in tests/stage/data as a player plays it: held keys, fingers on
// the thumb controls and taps, each with its timing, and conditions the run waits for or
// checks. Shared by StagePlaythroughTest (the level's way) and StageFairnessTest (the fight).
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
//   shot NAME                   writes the screen as NAME.png (when the run takes pictures)
//   load SCENE                  loads a scene at once (a tour of the screens, not a player)
//   clear enemies               the layout run: the level's way without its enemies; the
//                               fight is StageFairnessTest's (destroys every object carrying
//                               an Enemy, the boss too)
//   print / trace               writes where the hero is, now / every frame for the seconds
//   until CONDITION             steps until the condition holds, `<seconds>` being its budget
//   mash KEY PERIOD CONDITION   presses KEY every PERIOD seconds until the condition holds,
//                               `<seconds>` being its budget (the knife at an enemy until
//                               `dead` it)
//   expect CONDITION            the condition holds now
//
// After every other action the run goes on for `<seconds>` of game time (0: the next line
// lands in the same frame). Conditions: `scene NAME`, `lives TEXT` (the overlay's counter),
// `x>= V`, `x<= V`, `y>= V`, `y<= V` (the hero's feet, world units), `near X Y` (within half a
// unit), `on OBJECT` (standing on the object's collider, by its path in the scene),
// `below OBJECT` (the object's top is lower than the hero's feet, the hero over it),
// `top OBJECT >= V` / `top OBJECT <= V` (the height of a collider's top: a moving platform),
// `ladder` / `off-ladder`, `flashing` (invulnerable and its sprite hidden in this frame),
// `steady` (invulnerability over), `dead OBJECT` (the enemy at that path is dead or gone),
// `boss health <= V` / `boss health >= V` (the boss's health; a boss that is gone counts 0),
// `boss x>= V` / `boss x<= V` (the boss's feet, world units).
//
// Besides what the scripts check, every frame checks that the lives counter shows the hero's
// health of this frame or the one before (it follows every change in the next frame).

#include "StageFixture.h"

#include "actors/Enemy.h"
#include "stage/Boss1Enemy.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "stage/CanvasManager.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <vector>

namespace stagetest {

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

inline const std::filesystem::path kDataDir = GATEHOLD_STAGE_TEST_DATA_DIR;

/// One line of a script.
struct ScriptStep {
    int line = 0;                  ///< line number in the file, from 1
    float seconds = 0.0f;          ///< game time after the action, or the budget of `until`
    std::vector<std::string> word; ///< the action and its arguments
    std::string text;              ///< the line as written, for messages
};

inline std::vector<ScriptStep> readScript(const std::filesystem::path& file) {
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

inline std::optional<engine::Key> keyNamed(const std::string& name) {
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

/// Plays scripts on an engine: the harness's, or a windowed one for another screen size.
class ScriptRunner {
public:
    explicit ScriptRunner(engine::Engine& engine) : e(engine) {}

    int frames = 0;                      ///< frames stepped by the script
    std::string lastHealth;              ///< the hero's health after the last frame
    int lowestLives = 1000;              ///< lowest health seen in fase1
    std::vector<std::string> scenesSeen; ///< every scene the run passed through
    std::string where;                   ///< the current step, for messages
    float heroHealth = 0.0f;             ///< the hero's health in the last frame of fase1
    /// The hero's health in the last frame of fase1 before another scene loaded (-1: none).
    float healthWhenLeft = -1.0f;
    /// Runs after every frame's own checks: a test's watch over the run (the boss's walk).
    std::function<void()> onFrame;

    Player* hero() { return e.scene().name() == "fase1" ? Player::Instance() : nullptr; }
    engine::GameObject* object(const std::string& path) { return e.scene().find(path); }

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
        e.step();
        ++frames;
        const std::string& name = e.scene().name();
        if (scenesSeen.empty() || scenesSeen.back() != name) {
            if (!scenesSeen.empty() && scenesSeen.back() == "fase1")
                healthWhenLeft = heroHealth;
            scenesSeen.push_back(name);
        }
        if (onFrame)
            onFrame();
        Player* p = hero();
        if (!p)
            return;
        heroHealth = p->health;
        const std::string health = CanvasManager::livesText(p->health);
        if (auto label = livesLabel()) {
            EXPECT_TRUE(*label == health || *label == lastHealth)
                << where << ": the counter shows " << *label << " for a health of " << health;
        }
        lastHealth = health;
        lowestLives = std::min(lowestLives, int(p->health));
    }

    void run(float seconds) {
        for (int n = int(std::lround(seconds * 60.0f)); n > 0 && frames < kFrameBudget; --n)
            frame();
    }

    /// The stage's boss while it is in the scene, or nullptr.
    Boss1Enemy* boss() {
        return e.scene().name() == "fase1" ? e.scene().findObjectOfType<Boss1Enemy>() : nullptr;
    }

    /// Destroys every enemy of the scene, the boss too: the level's way without its fights.
    void clearEnemies() {
        for (Enemy* en : e.scene().findObjectsOfType<Enemy>())
            e.scene().destroy(&en->gameObject());
    }

    /// Whether `cond` holds; a condition the runner does not know fails the test.
    bool holds(const std::vector<std::string>& w) {
        const std::string& what = w.at(1);
        auto arg = [&](std::size_t i) { return w.size() > i ? w[i] : std::string(); };
        auto num = [&](std::size_t i) { return std::stof(arg(i)); };
        if (what == "scene")
            return e.scene().name() == arg(2);
        if (what == "lives")
            return livesLabel() == arg(2);
        if (what == "dead") {
            engine::GameObject* o = object(arg(2));
            Enemy* en = o ? o->get<Enemy>() : nullptr;
            return !en || en->IsDead();
        }
        if (what == "boss") {
            Boss1Enemy* b = boss();
            if (arg(2) == "health") {
                const float health = b ? b->health : 0.0f;
                return arg(3) == "<=" ? health <= num(4) : health >= num(4);
            }
            if (!b)
                return false;
            const float x = b->transform().position().x;
            if (arg(2) == "x>=")
                return x >= num(3);
            if (arg(2) == "x<=")
                return x <= num(3);
            ADD_FAILURE() << where << ": unknown boss condition \"" << arg(2) << "\"";
            return false;
        }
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
            return p->immortal && !p->get<engine::SpriteRenderer>()->enabled();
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
                   std::fabs(p->get<engine::Rigidbody2D>()->velocity.y) <= kStandSpeed;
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
            if (act == "mash") {
                const auto key = keyNamed(arg(1));
                if (!key) {
                    ADD_FAILURE() << where << ": no key named \"" << arg(1) << "\"";
                    return false;
                }
                const int period = std::max(2, int(std::lround(num(2) * 60.0f)));
                const std::vector<std::string> cond(w.begin() + 2, w.end()); // "PERIOD COND..."
                const int budget = int(std::lround(s.seconds * 60.0f));
                for (int n = 0; !holds(cond) && n < budget && frames < kFrameBudget; n += period) {
                    e.input().injectKeyDown(*key);
                    frame();
                    e.input().injectKeyUp(*key);
                    for (int f = 1; f < period && !holds(cond); ++f)
                        frame();
                }
                if (!holds(cond)) {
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
                    e.input().injectKeyDown(*key);
                } else if (act == "release") {
                    e.input().injectKeyUp(*key);
                } else {
                    e.input().injectKeyDown(*key);
                    frame();
                    e.input().injectKeyUp(*key);
                }
            } else if (act == "finger") {
                const int id = std::stoi(arg(1));
                engine::Input& in = e.input();
                const engine::Touch* t = in.touch(id);
                if (arg(2) == "down")
                    in.injectFingerDown(id, num(3), num(4));
                else if (arg(2) == "move")
                    in.injectFingerMove(id, num(3), num(4));
                else if (t && t->held)
                    in.injectFingerUp(id, t->position.x, t->position.y);
            } else if (act == "tap") {
                e.input().injectPointerMove(num(1), num(2));
                e.input().injectPointerDown(num(1), num(2));
                frame();
                e.input().injectPointerUp(num(1), num(2));
                frame();
            } else if (act == "load") { // straight to a scene, for a tour of the screens
                e.loadScene(arg(1));
                frame();
            } else if (act == "clear" && arg(1) == "enemies") {
                clearEnemies();
            } else if (act == "shot") {
                EXPECT_TRUE(shoot(arg(1))) << where << ": cannot write the screenshot";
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
        out << " (scene " << e.scene().name() << ", frame " << frames;
        if (Player* p = hero()) {
            const engine::Vec2 at = p->transform().position().xy();
            out << ", hero at " << at.x << ", " << at.y << ", velocity "
                << p->get<engine::Rigidbody2D>()->velocity.x << ", "
                << p->get<engine::Rigidbody2D>()->velocity.y << ", health " << p->health
                << (p->OnLadder ? ", on a ladder" : "") << (p->isJumping ? ", jumping" : "");
        }
        if (Boss1Enemy* b = boss()) {
            const engine::Vec2 at = b->transform().position().xy();
            out << ", boss at " << at.x << ", " << at.y << ", health " << b->health;
        }
        out << ")";
        return out.str();
    }

    /// Where `shot NAME` writes NAME + suffix + ".png" (empty: the shots are not taken).
    std::filesystem::path shotsDir;
    std::string shotSuffix;
    /// Writes the screen as a picture; the default takes the engine's own capture.
    std::function<bool(engine::Engine&, const std::filesystem::path&)> capture =
        [](engine::Engine& en, const std::filesystem::path& f) { return en.captureScreen(f); };

    bool shoot(const std::string& name) {
        if (shotsDir.empty())
            return true;
        std::error_code ec;
        std::filesystem::create_directories(shotsDir, ec);
        return capture(e, shotsDir / (name + shotSuffix + ".png"));
    }

    void startAtTheIntro() {
        e.loadScene("intro");
        e.step();
        ASSERT_EQ(e.scene().name(), "intro");
        scenesSeen.push_back("intro");
    }

    engine::Engine& e;
};

} // namespace stagetest
