// A tap on a level's marker opens the level without a long frame: the level's pictures are
// made over a few frames while the screen still shows the level map, and the level is first
// shown whole.

#include "tests/game/flow/FlowFixture.h"

#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

/// The screen as the renderer holds it now (not drawn again), as ARGB pixels.
std::string onScreen(engine::Harness& h, const std::string& name) {
    const std::filesystem::path file = h.dataDir() / (name + ".png");
    EXPECT_TRUE(h.engine().renderer().capture(file));
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s)
        return {};
    std::string pixels;
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
        for (int y = 0; y < argb->h; ++y)
            pixels.append(static_cast<const char*>(argb->pixels) + std::ptrdiff_t(y) * argb->pitch,
                          std::size_t(argb->w) * 4);
        SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    return pixels;
}

} // namespace

TEST_F(FlowTest, AMarkerTapKeepsTheMapOnScreenUntilTheLevelCanBeShownWhole) {
    startScene();
    tap("Button_Play");
    h.step();
    engine::Renderer& r = h.engine().renderer();
    r.drawFrame();
    ASSERT_TRUE(r.lastFrameShown());
    const std::string map = onScreen(h, "map");
    ASSERT_FALSE(map.empty());

    engine::GameObject* marker = h.scene().find("Canvas/LevelListPage/Stage/0");
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(marker->get<engine::UiRect>(), nullptr);
    h.tapScreen(marker->get<engine::UiRect>()->screenRect().center());
    h.step();
    ASSERT_TRUE(gm()->LevelSelected.exists());
    EXPECT_TRUE(gm()->LevelSelected->activeInHierarchy());
    EXPECT_TRUE(r.holding()) << "the level's first frames make its pictures";

    int frames = 0;
    do {
        r.drawFrame();
        if (!r.lastFrameShown())
            EXPECT_TRUE(onScreen(h, "held") == map) << "held frame " << frames;
        h.step();
    } while (!r.lastFrameShown() && ++frames <= engine::Renderer::kMaxHeldFrames);
    ASSERT_TRUE(r.lastFrameShown());
    EXPECT_FALSE(r.holding());
    EXPECT_FALSE(onScreen(h, "level") == map) << "the level is on screen";
}
