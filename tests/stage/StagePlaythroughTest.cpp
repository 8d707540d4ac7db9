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
//   shot NAME                   writes the screen as NAME.png (when the run takes pictures)
//   load SCENE                  loads a scene at once (a tour of the screens, not a player)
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

#include "../engine/support/TempFolder.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "stage/CanvasManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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

/// Plays scripts on an engine: the harness's, or a windowed one for another screen size.
class ScriptRunner {
public:
    explicit ScriptRunner(engine::Engine& engine) : e(engine) {}

    int frames = 0;                      ///< frames stepped by the script
    std::string lastHealth;              ///< the hero's health after the last frame
    int lowestLives = 1000;              ///< lowest health seen in fase1
    std::vector<std::string> scenesSeen; ///< every scene the run passed through
    std::string where;                   ///< the current step, for messages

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
        if (scenesSeen.empty() || scenesSeen.back() != name)
            scenesSeen.push_back(name);
        Player* p = hero();
        if (!p)
            return;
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

    /// Whether `cond` holds; a condition the runner does not know fails the test.
    bool holds(const std::vector<std::string>& w) {
        const std::string& what = w.at(1);
        auto arg = [&](std::size_t i) { return w.size() > i ? w[i] : std::string(); };
        auto num = [&](std::size_t i) { return std::stof(arg(i)); };
        if (what == "scene")
            return e.scene().name() == arg(2);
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

class StagePlaythroughTest : public StageFixture {
protected:
    ScriptRunner runner{h.engine()};
};

TEST_F(StagePlaythroughTest, FromTheIntroToTheBossArena) {
    runner.startAtTheIntro();
    ASSERT_TRUE(runner.play("fase1_run.txt"));
    EXPECT_EQ(h.scene().name(), "fase1");
    EXPECT_EQ(runner.lowestLives, 2) << "one fall into a pit, one life";
    EXPECT_EQ(runner.scenesSeen, (std::vector<std::string>{"intro", "fase1"}));
}

TEST_F(StagePlaythroughTest, FallingUntilTheLivesAreGoneEndsTheStage) {
    runner.startAtTheIntro();
    ASSERT_TRUE(runner.play("fase1_falls.txt"));
    EXPECT_EQ(runner.scenesSeen, (std::vector<std::string>{"intro", "fase1", "end"}));
    EXPECT_EQ(runner.lowestLives, 0);
}

// ---- Pictures of the stage as a player sees it ------------------------------------------
// Written under GATEHOLD_STAGE_SHOTS_DIR, and copied to the folder GATEHOLD_KEEP_SHOTS names
// when it is set, to look at: the same tour in a 16:9 window and on a tall phone.

namespace {

std::filesystem::path shotsFolder() {
    if (const char* keep = std::getenv("GATEHOLD_KEEP_SHOTS"))
        return keep;
    return GATEHOLD_STAGE_SHOTS_DIR;
}

/// The whole window as the player sees it, letterbox bars included (the engine's own capture
/// keeps only the logical 1280 x 720 view).
bool captureWindow(engine::Engine& e, const std::filesystem::path& file) {
    e.drawFrame();
    SDL_Renderer* r = e.renderer().sdl();
    SDL_RenderSetLogicalSize(r, 0, 0);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    bool ok = shot && SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                           shot->pitch) == 0;
    ok = ok && IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (shot)
        SDL_FreeSurface(shot);
    SDL_RenderSetLogicalSize(r, e.options().logicalWidth, e.options().logicalHeight);
    return ok;
}

} // namespace

TEST_F(StagePlaythroughTest, TourOfTheStageOnAWideScreen) {
    runner.shotsDir = shotsFolder();
    runner.shotSuffix = "_1280x720";
    runner.startAtTheIntro();
    ASSERT_TRUE(runner.play("stage_tour.txt"));
}

TEST(StagePhoneScreen, TourOfTheStageOnATallPhone) {
    // A real window reaches the system's video and sound drivers (whose own allocations the
    // leak checker reports), so the phone's pictures are taken only when asked for.
    if (!std::getenv("GATEHOLD_KEEP_SHOTS"))
        GTEST_SKIP() << "set GATEHOLD_KEEP_SHOTS to a folder to take the phone's pictures";
    registerGameTypes();
    registerStageTypes();
    enginetest::TempFolder data;
    engine::EngineOptions o;
    o.headless = false; // a window of the phone's size: the view is letterboxed into it
    o.windowWidth = 2340;
    o.windowHeight = 1080;
    o.drawEveryFrame = false;
    o.dataDir = data.path();
    {
        engine::Engine e(o);
        ScriptRunner runner(e);
        runner.shotsDir = shotsFolder();
        runner.shotSuffix = "_2340x1080";
        runner.capture = captureWindow;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(e.renderer().sdl(), &w, &h);
        EXPECT_EQ(w, 2340);
        EXPECT_EQ(h, 1080);
        runner.startAtTheIntro();
        EXPECT_TRUE(runner.play("stage_tour.txt"));
    }
    engine::Time::setTimeScale(1.0f);
}
