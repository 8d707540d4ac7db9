// Background layers scrolling at their own pace behind the world, and tiling without end.

#include "engine/render/ParallaxLayer.h"
#include "engine/harness/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/render/SpriteRenderer.h"

#include "../support/TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Tolerance in world units for comparing positions that went through float arithmetic; at the far
// camera places it is also added to a bound, so it must stay well below a tile's width.
constexpr float kNear = 1e-4f;
/// The stage's sky: 1280 x 720 px, opaque, 12.8 x 7.2 world units at scale 1.
constexpr const char* kSky = "art/stage/background/sky.svg";
// The pixel loops below test for 255, 0, 255 literally, so a change of this colour has to be made
// there as well.
const Color kMagenta{255, 0, 255, 255}; ///< the camera's background, found in no picture

/// Walks its object one unit to the right in every Update.
class Walker : public Component {
public:
    void Update() override { transform().translate({1.0f, 0.0f}); }
};

// Plain pointers into the scene of the Harness given to build(), so they are of use only while
// that Harness lives.
struct Scene3 {
    GameObject* camera = nullptr;
    GameObject* layer = nullptr;
};

/// A camera at the origin and one layer at `layerAt` with the sky on it.
Scene3 build(Harness& h, Vec2 layerAt, float factor, bool repeatX, float scale = 1.0f) {
    // The layer gets its place before its first step, and its ParallaxLayer is added while the
    // scene has no camera yet, so the component has to find the camera by itself later on.
    Scene3 s;
    s.layer = h.scene().createObject("Mountains");
    s.layer->transform.setPosition(layerAt);
    s.layer->transform.localScale = {scale, scale, 1};
    s.layer->add<SpriteRenderer>()->sprite = kSky;
    auto* p = s.layer->add<ParallaxLayer>();
    p->factor = factor;
    p->repeatX = repeatX;
    s.camera = h.scene().createObject("Main Camera");
    s.camera->add<Camera>()->background = kMagenta;
    return s;
}

} // namespace

TEST(ParallaxLayer, TheLayerMovesAtItsFactorOfTheCamerasPace) {
    struct Case {
        float factor;
        Vec2 expected; ///< where a layer starting at (3, 1) is once the camera is at (10, 2)
    };
    // The layer's shift is the camera's shift times (1 - factor). With 0.25 and a camera going
    // from (0, 0) to (10, 2), it is (7.5, 1.5), which takes the layer from (3, 1) to (10.5, 2.5).
    // Factor 0 travels with the camera and factor 1 stands still in the world.
    for (const Case& c : {Case{0.0f, {13, 3}}, Case{0.5f, {8, 2}}, Case{1.0f, {3, 1}},
                          Case{0.25f, {10.5f, 2.5f}}}) {
        SCOPED_TRACE(c.factor);
        Harness h;
        Scene3 s = build(h, {3, 1}, c.factor, false);
        // A step with the camera still at the origin, so that the jump below is measured from
        // there.
        h.step();
        EXPECT_NEAR(s.layer->transform.position().x, 3.0f, kNear) << "in place at the start";
        s.camera->transform.setPosition(Vec2{10, 2});
        h.step();
        EXPECT_NEAR(s.layer->transform.position().x, c.expected.x, kNear);
        EXPECT_NEAR(s.layer->transform.position().y, c.expected.y, kNear);
        // The way back must undo the whole shift, or a layer would creep away as the camera goes
        // to and fro.
        s.camera->transform.setPosition(Vec2{0, 0});
        h.step();
        EXPECT_NEAR(s.layer->transform.position().x, 3.0f, kNear) << "back with the camera";
    }
}

TEST(ParallaxLayer, ItKeepsUpWithAFollowingCameraInTheSameFrame) {
    Harness h;
    Scene3 s = build(h, {0, 0}, 0.0f, false); // the sky, fixed to the camera
    auto* follow = s.camera->add<CameraFollow>();
    follow->smoothTime = 0.0f;
    GameObject* hero = h.scene().createObject("Hero");
    hero->add<Walker>();
    follow->target = Handle<GameObject>(hero);
    h.step(2);
    for (int frame = 0; frame < 10; ++frame) {
        h.step();
        // Shows that the camera really moves: if it stood at 0, the comparison below would hold
        // without any following.
        EXPECT_GT(s.camera->transform.position().x, 1.0f);
        // At factor 0 both must share the same x. A layer placed before the camera had followed
        // the hero would trail by a frame's walk, about one unit, far more than kNear.
        EXPECT_NEAR(s.layer->transform.position().x, s.camera->transform.position().x, kNear)
            << "frame " << frame;
    }
}

TEST(ParallaxLayer, ARepeatedLayerCoversTheViewWhereverTheCameraGoes) {
    enginetest::TempFolder shots;
    const auto shot = [&](Harness& h, const char* name) {
        const auto file = shots.path() / name;
        // EXPECT and not ASSERT, since a lambda that returns a value cannot use ASSERT; a picture
        // that fails to load comes back as null, which the caller checks.
        EXPECT_TRUE(h.screenshot(file));
        if (const char* keep = std::getenv("GATEHOLD_KEEP_SHOTS")) {
            // Errors of keeping the picture go into `ec` and are ignored, so an unwritable folder
            // does not fail the test.
            std::error_code ec;
            std::filesystem::create_directories(keep, ec);
            std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        // RGBA32 puts the bytes in the order R, G, B, A on any machine, which the indexing by x *
        // 4 relies on. The caller frees the returned surface.
        SDL_Surface* rgba =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_FreeSurface(loaded);
        return rgba;
    };
    /// Columns of the screen's middle row that show the camera's background.
    const auto uncovered = [](SDL_Surface* s) {
        // Only the middle row counts: at half size the sky is 3.6 units high in a view of 7.2, so
        // background shows above and below it even when the row is covered.
        int n = 0;
        const auto* row = static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            n += row[x * 4] == 255 && row[x * 4 + 1] == 0 && row[x * 4 + 2] == 255 ? 1 : 0;
        return n;
    };

    struct Case {
        const char* name;
        bool repeatX;
        float cameraX;
        bool covered;
    };
    // At half size one tile is half the view: without copies it could never cover it.
    for (const Case& c : {Case{"repeat-start.png", true, 0, true},
                          Case{"repeat-far-right.png", true, 1000.3f, true},
                          Case{"repeat-far-left.png", true, -777.7f, true},
                          Case{"single-far-right.png", false, 1000.3f, false}}) {
        SCOPED_TRACE(c.name);
        Harness h;
        Scene3 s = build(h, {0, 0}, 0.5f, c.repeatX, 0.5f);
        h.step();
        s.camera->transform.setPosition(Vec2{c.cameraX, 0});
        h.step();
        auto* layer = s.layer->get<ParallaxLayer>();
        // The width includes the object's scale: 12.8 units x 0.5.
        EXPECT_NEAR(layer->tileWidth(), 6.4f, kNear);
        if (c.repeatX) {
            // Half a tile is the furthest the nearest one can be. For the camera at 1000.3 the
            // plain parallax place is 500.15; 78 whole tiles of 6.4 further on is 999.35, which is
            // 0.95 away.
            EXPECT_LE(std::fabs(s.layer->transform.position().x - c.cameraX), 3.2f + kNear)
                << "one tile stays under the camera";
        }
        SDL_Surface* picture = shot(h, c.name);
        ASSERT_NE(picture, nullptr);
        if (c.covered)
            EXPECT_EQ(uncovered(picture), 0);
        else
            EXPECT_EQ(uncovered(picture), picture->w) << "a single tile is left behind";
        SDL_FreeSurface(picture);
    }
}

TEST(ParallaxLayer, TheStagesThreeLayersFillTheScreenAlongTheLevel) {
    enginetest::TempFolder shots;
    Harness h;
    GameObject* camera = h.scene().createObject("Main Camera");
    camera->add<Camera>()->background = kMagenta;
    struct Layer {
        const char* sprite;
        float factor;
        int order;
    };
    // The slower a layer passes, the lower its order, so the sky is drawn first and the hills
    // last, over both others.
    for (const Layer& l : {Layer{"art/stage/background/sky.svg", 0.0f, -30},
                           Layer{"art/stage/background/mountains.svg", 0.2f, -20},
                           Layer{"art/stage/background/hills.svg", 0.5f, -10}}) {
        GameObject* o = h.scene().createObject(l.sprite);
        auto* sprite = o->add<SpriteRenderer>();
        sprite->sprite = l.sprite;
        sprite->order = l.order;
        auto* p = o->add<ParallaxLayer>();
        p->factor = l.factor;
        p->repeatX = true;
    }
    h.step();
    for (const float x : {0.0f, 37.3f, 181.9f}) {
        SCOPED_TRACE(x);
        camera->transform.setPosition(Vec2{x, 0});
        h.step();
        // The fraction is cut off (37.3 gives 37), so places added to the list need different
        // whole parts to keep their pictures apart.
        const std::string name = "stage-layers-" + std::to_string(int(x)) + ".png";
        const auto file = shots.path() / name;
        ASSERT_TRUE(h.screenshot(file));
        if (const char* keep = std::getenv("GATEHOLD_KEEP_SHOTS")) {
            std::error_code ec;
            std::filesystem::create_directories(keep, ec);
            std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing, ec);
        }
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        int background = 0;
        // Here the whole screen is searched, not one row, as the sky at full size is as high as
        // the view.
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
            for (int px = 0; px < s->w; ++px)
                background += row[px * 4] == 255 && row[px * 4 + 1] == 0 && row[px * 4 + 2] == 255;
        }
        EXPECT_EQ(background, 0) << "no gap in the background";
        SDL_FreeSurface(s);
    }
}
