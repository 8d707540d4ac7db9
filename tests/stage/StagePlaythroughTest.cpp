// The stage played as a player plays it, from scripts in tests/stage/data (the actions and
// conditions are in ScriptRunner.h): the intro's Play button, then fase1 with held keys, taps
// of the thumb controls and their timing, up to the boss arena's entrance; and a run that
// falls until its lives are gone and "end" loads. The runs to the arena are the level's way
// without its enemies (`clear enemies`); the fight is StageFairnessTest's.

#include "ScriptRunner.h"

#include "../engine/support/TempFolder.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace stagetest;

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
