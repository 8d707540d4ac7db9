// How world sprites reach the screen: sprites wholly outside the view are skipped, and a
// sprite drawn scaled, mirrored, tinted or turned is drawn from a copy made for that look
// (engine/render/SizedRasters), which must show the same picture as SDL drawing the
// sprite's own texture that way.

#include "../support/TempFolder.h"
#include "../ui/UiTestSupport.h"
#include "engine/harness/Harness.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/TestPictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// 64 x 64 px, not symmetric (a goblin walking to the left), with transparent corners.
const SDL_Color kBackground{34, 40, 49, 255}; // the screen's colour without a camera

/// A captured screen, read back as RGBA pixels.
using Shot = enginetest::Picture;

bool isBackground(SDL_Color c) {
    return c.r == kBackground.r && c.g == kBackground.g && c.b == kBackground.b;
}

/// The pixels that are not the background, within columns [x0, x1).
struct Covered {
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
    long long count = 0;
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
};

Covered covered(const Shot& s, int x0, int x1) {
    Covered c;
    for (int y = 0; y < s.height(); ++y)
        for (int x = x0; x < x1; ++x)
            if (!isBackground(s.at(x, y))) {
                c.minX = std::min(c.minX, x);
                c.maxX = std::max(c.maxX, x);
                c.minY = std::min(c.minY, y);
                c.maxY = std::max(c.maxY, y);
                ++c.count;
            }
    return c;
}

struct LookCase {
    const char* name;
    float scale;
    float rotation; ///< degrees counter-clockwise, as a transform turns
    bool flipX;
    bool flipY;
    Color tint;
};

/// A look drawn twice: from the renderer's copies and by SDL itself.
struct DrawnBothWays {
    std::unique_ptr<Shot> copy;
    std::unique_ptr<Shot> sdl;
    bool copyMade = false; ///< the copies' drawing made a new copy
};

class SpriteDrawingTest : public ::testing::Test {
protected:
    SpriteRenderer* sprite(Vec2 at, float scale = 1.0f, float rotation = 0.0f) {
        GameObject* o = h.scene().createObject("Sprite");
        o->transform.localPosition = {at.x, at.y, 0};
        o->transform.localScale = {scale, scale, 1};
        o->transform.localRotation = rotation;
        auto* s = o->add<SpriteRenderer>();
        s->sprite = enginetest::kGoblin;
        return s;
    }
    Renderer& renderer() { return h.engine().renderer(); }
    /// Draws `frames` frames and reads the last one back.
    std::unique_ptr<Shot> capture(int frames = 3) {
        for (int i = 0; i < frames; ++i)
            renderer().drawFrame();
        const auto file = folder.path() / ("shot" + std::to_string(shots_++) + ".png");
        EXPECT_TRUE(renderer().capture(file));
        return enginetest::readPicture(file);
    }
    /// Draws a sprite with the look `c` from the renderer's copies and then by SDL alone, and
    /// removes it again.
    DrawnBothWays drawBothWays(const LookCase& c) {
        SpriteRenderer* s = sprite({0.13f, -0.27f}, c.scale, c.rotation);
        s->flipX = c.flipX;
        s->flipY = c.flipY;
        s->color = c.tint;
        h.step();
        DrawnBothWays out;
        renderer().setSizedCopies(true);
        const long long madeBefore = renderer().sizedRasters().made();
        out.copy = capture();
        out.copyMade = renderer().sizedRasters().made() > madeBefore;
        renderer().setSizedCopies(false);
        out.sdl = capture();
        s->gameObject().destroy();
        h.step();
        return out;
    }

    enginetest::TempFolder folder;
    Harness h;

private:
    int shots_ = 0;
};

// ---- sprites outside the view --------------------------------------------------------------

struct Placement {
    const char* name;
    Vec2 at;        ///< world units; the screen shows x in [-6.4, 6.4], y in [-3.6, 3.6]
    float rotation; ///< degrees
    bool drawn;
};

TEST_F(SpriteDrawingTest, ASpriteWhollyOutsideTheViewIsSkippedButOnePartlyInsideIsDrawn) {
    // The sprite is 0.64 units square (0.32 from its centre to a side, 0.45 to a corner).
    const Placement cases[] = {
        {"left of the screen", {-6.8f, 0}, 0, false},
        {"right of the screen", {6.8f, 0}, 0, false},
        {"above the screen", {0, 4.0f}, 0, false},
        {"below the screen", {0, -4.0f}, 0, false},
        {"far away diagonally", {20, 20}, 30, false},
        {"a sliver in on the left", {-6.7f, 0}, 0, true},
        {"a sliver in at the bottom", {0, -3.9f}, 0, true},
        {"in the middle", {0, 0}, 0, true},
        {"turned so that only its corner reaches in", {-6.8f, 0}, 45, true},
        {"turned but still wholly out", {-6.9f, 0}, 45, false},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* s = sprite(c.at, 1.0f, c.rotation);
        h.step();
        renderer().drawFrame();
        EXPECT_EQ(renderer().drawCalls(), c.drawn ? 1 : 0);
        EXPECT_EQ(renderer().culledCalls(), c.drawn ? 0 : 1);
        s->gameObject().destroy();
        h.step();
    }
}

TEST_F(SpriteDrawingTest, TheVisiblePartOfASpriteAtTheEdgeReachesTheScreen) {
    sprite({-6.5f, 0}); // 0.22 units (22 px) of it on the screen
    h.step();
    auto shot = capture();
    ASSERT_TRUE(shot->valid());
    const Covered c = covered(*shot, 0, 64);
    EXPECT_GT(c.count, 20);
    EXPECT_EQ(c.minX, 0);
    EXPECT_LE(c.maxX, 22);
}

// ---- copies made for the look a sprite is drawn with ----------------------------------------

TEST_F(SpriteDrawingTest, ASpriteDrawnAtTwoSizesShowsEachAtItsOwnSize) {
    sprite({-3, 0}, 2.0f); // 128 px
    sprite({3, 0}, 1.0f);  // 64 px, the picture's own size
    sprite({0, 0}, 0.5f);  // 32 px
    h.step();
    auto copies = capture();
    ASSERT_TRUE(copies->valid());
    renderer().setSizedCopies(false);
    auto scaled = capture();
    ASSERT_TRUE(scaled->valid());

    const int halves[][2] = {{0, 520}, {560, 720}, {760, 1280}};
    Covered big = covered(*copies, halves[0][0], halves[0][1]);
    Covered small = covered(*copies, halves[1][0], halves[1][1]);
    Covered own = covered(*copies, halves[2][0], halves[2][1]);
    EXPECT_NEAR(double(big.width()) / own.width(), 2.0, 0.1);
    EXPECT_NEAR(double(small.width()) / own.width(), 0.5, 0.1);
    EXPECT_NEAR(double(big.count) / own.count, 4.0, 0.4);
    EXPECT_NEAR(double(small.count) / own.count, 0.25, 0.05);
    // Each where SDL's scaling of the one texture puts it (a scaled-up texture's blurred
    // edge reaches a pixel further than the sharp copy's).
    for (const auto& half : halves) {
        const Covered a = covered(*copies, half[0], half[1]);
        const Covered b = covered(*scaled, half[0], half[1]);
        EXPECT_NEAR(a.minX, b.minX, 2);
        EXPECT_NEAR(a.maxX, b.maxX, 2);
        EXPECT_NEAR(a.minY, b.minY, 2);
        EXPECT_NEAR(a.maxY, b.maxY, 2);
    }
    EXPECT_GE(renderer().sizedRasters().made(), 2);
}

/// How far two screens differ over the pixels either covers.
struct Difference {
    double coverage = 0; ///< covered pixels of `a` per covered pixel of `b`
    double mean = 0;     ///< mean of the largest channel difference
    double far = 0;      ///< share of pixels differing by more than 64 in a channel
};

Difference difference(const Shot& a, const Shot& b) {
    const Covered ca = covered(a, 0, a.width()), cb = covered(b, 0, b.width());
    Difference d;
    if (cb.count == 0)
        return d;
    d.coverage = double(ca.count) / double(cb.count);
    long long far = 0, area = 0;
    double sum = 0;
    for (int y = std::min(ca.minY, cb.minY); y <= std::max(ca.maxY, cb.maxY); ++y)
        for (int x = std::min(ca.minX, cb.minX); x <= std::max(ca.maxX, cb.maxX); ++x) {
            const SDL_Color p = a.at(x, y), q = b.at(x, y);
            const int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            sum += m;
            far += m > 64 ? 1 : 0;
            ++area;
        }
    d.mean = sum / double(area);
    d.far = double(far) / double(area);
    return d;
}

TEST_F(SpriteDrawingTest, ACopyForALookShowsWhatSdlDrawsFromThePictureThatWay) {
    // At the picture's own size, so that SDL's drawing is the exact reference: the copies
    // differ only by rounding (and a turn by its smooth sampling, its angle by up to half a
    // step, about half a pixel at the rim).
    const LookCase cases[] = {
        {"mirrored in x", 1, 0, true, false, Color::white()},
        {"mirrored in y", 1, 0, false, true, Color::white()},
        {"mirrored both ways", 1, 0, true, true, Color::white()},
        {"tinted like a damage flash", 1, 0, false, false, Color{255, 90, 70, 255}},
        {"tinted blue and half transparent", 1, 0, false, false, Color{60, 120, 255, 128}},
        {"turned by 33 degrees", 1, 33, false, false, Color::white()},
        {"turned by -100 degrees", 1, -100, false, false, Color::white()},
        {"turned by half a turn", 1, 180, false, false, Color::white()},
        // (SDL places a mirrored turned picture up to a pixel off from the unmirrored one,
        // so this one is checked by the share of far pixels only.)
        {"mirrored, tinted and turned", 1, 71, true, false, Color{200, 200, 200, 255}},
        {"half transparent and turned", 1, 15, false, false, Color{255, 255, 255, 100}},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnBothWays drawn = drawBothWays(c);
        const Shot& copy = *drawn.copy;
        const Shot& sdl = *drawn.sdl;
        ASSERT_TRUE(copy.valid() && sdl.valid());
        const bool baked = c.flipX || c.flipY || c.tint.r != 255 || c.tint.g != 255 ||
                           c.tint.b != 255 || (c.rotation != 0 && c.rotation != 180);
        if (baked) { // (half turns are left to SDL, which does them exactly)
            EXPECT_TRUE(drawn.copyMade) << "no copy was made";
        }
        const Difference d = difference(copy, sdl);
        EXPECT_NEAR(d.coverage, 1.0, 0.03);
        const bool mirroredAndTurned = (c.flipX || c.flipY) && c.rotation != 0;
        EXPECT_LT(d.mean, mirroredAndTurned ? 8.0 : 2.5);
        EXPECT_LT(d.far, mirroredAndTurned ? 0.02 : 0.01);
    }
}

TEST_F(SpriteDrawingTest, AScaledCopyIsTheSamePictureInTheSamePlaceOnlySharper) {
    // A raster made at the drawn size has crisp edges where SDL's scaled texture is blurred
    // (upwards) or aliased (downwards), so only the place, the size and the colours compare.
    const LookCase cases[] = {
        {"at 0.75 of its size", 0.75f, 0, false, false, Color::white()},
        {"at 1.5 times its size", 1.5f, 0, false, false, Color::white()},
        {"at 1.5 times its size, mirrored and tinted", 1.5f, 0, true, false,
         Color{255, 90, 70, 255}},
        {"at 0.8 of its size and turned", 0.8f, 40, false, false, Color::white()},
        // (the largest sprite kept turned, whose angle steps are a degree apart)
        {"at twice its size and turned", 2.0f, 33.3f, false, false, Color::white()},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnBothWays drawn = drawBothWays(c);
        const Shot& copy = *drawn.copy;
        const Shot& sdl = *drawn.sdl;
        ASSERT_TRUE(copy.valid() && sdl.valid());
        EXPECT_TRUE(drawn.copyMade) << "no copy was made";
        const Covered a = covered(copy, 0, copy.width());
        const Covered b = covered(sdl, 0, sdl.width());
        EXPECT_NEAR(a.minX, b.minX, 2);
        EXPECT_NEAR(a.maxX, b.maxX, 2);
        EXPECT_NEAR(a.minY, b.minY, 2);
        EXPECT_NEAR(a.maxY, b.maxY, 2);
        const Difference d = difference(copy, sdl);
        EXPECT_NEAR(d.coverage, 1.0, 0.15);
        EXPECT_LT(d.mean, 10.0);
        EXPECT_LT(d.far, 0.06);
    }
}

TEST_F(SpriteDrawingTest, APictureWhoseSizeChangesEveryFrameIsNotRasterisedEveryFrame) {
    SpriteRenderer* s = sprite({0, 0});
    h.step();
    const long long before = renderer().sizedRasters().made();
    const int windows = 3;
    const int frames = windows * int(SizedRasters::kNewSizesWindow);
    for (int i = 0; i < frames; ++i) {
        const float scale = 1.0f + 0.01f * float(i + 1);
        s->transform().localScale = {scale, scale, 1};
        renderer().drawFrame();
        EXPECT_EQ(renderer().drawCalls(), 1); // drawn scaled when no copy is made
    }
    // At most the allowance of each window the frames touch.
    EXPECT_LE(renderer().sizedRasters().made() - before,
              (windows + 1) * SizedRasters::kNewSizesPerWindow);
    EXPECT_LT(renderer().sizedRasters().made() - before, frames / 2);
}

TEST_F(SpriteDrawingTest, ShotsFlyingAtEveryAngleShareAFixedSetOfTurnedCopies) {
    // A crowd of shots at every half degree, turning on: once each angle step has its copy,
    // no further copies are made, however many new angles the shots reach.
    constexpr int kShots = 72;
    constexpr float kSpread = 360.0f / kShots;
    constexpr float kTurnPerFrame = 0.5f;
    struct Case {
        const char* name;
        float scale;  ///< of the 64 px picture
        int maxSteps; ///< angle steps of a full turn at most
    };
    const Case cases[] = {
        // (a degree apart: half a degree off at most, under 0.8 px at its rim)
        {"the largest sprite kept turned", float(SizedRasters::kMaxTurnedSide) / 64.0f, 360},
        // (half a pixel off at its rim at most)
        {"a small one", 0.5f, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int side = int(64 * c.scale);
        const int steps = SizedRasters::turnSteps(side, side);
        EXPECT_LE(steps, c.maxSteps);
        std::vector<SpriteRenderer*> shots;
        for (int i = 0; i < kShots; ++i)
            shots.push_back(sprite({0, 0}, c.scale));
        h.step();
        const long long before = renderer().sizedRasters().made();
        const auto fly = [&](int frames, int from) {
            for (int f = from; f < from + frames; ++f) {
                for (int i = 0; i < kShots; ++i)
                    shots[std::size_t(i)]->transform().localRotation =
                        kSpread * float(i) + kTurnPerFrame * float(f) + 0.1f;
                renderer().drawFrame();
            }
        };
        // Enough frames for the per-frame budget of turned copies to make every step.
        const int warm = 2 * steps;
        fly(warm, 0);
        const long long made = renderer().sizedRasters().made() - before;
        EXPECT_LE(made, c.maxSteps);
        EXPECT_GE(made, steps - 4); // (quarter turns are left to SDL)
        fly(int(kSpread / kTurnPerFrame) * 2, warm);
        EXPECT_EQ(renderer().sizedRasters().made() - before, made) << "new copies once warm";
        for (SpriteRenderer* s : shots)
            s->gameObject().destroy();
        h.step();
    }
}

TEST_F(SpriteDrawingTest, CopiesNoLongerDrawnAreDropped) {
    SpriteRenderer* s = sprite({0, 0}, 0.5f);
    h.step();
    renderer().drawFrame();
    const std::size_t held = renderer().sizedRasters().held();
    EXPECT_GE(held, 1u);
    s->setEnabled(false);
    for (long long i = 0; i < SizedRasters::kUnusedFrames + SizedRasters::kSweepFrames + 1; ++i)
        renderer().drawFrame();
    EXPECT_LT(renderer().sizedRasters().held(), held);
    // Shown again, it is drawn (from a new copy).
    s->setEnabled(true);
    renderer().drawFrame();
    EXPECT_EQ(renderer().drawCalls(), 1);
    EXPECT_GE(renderer().sizedRasters().held(), 1u);
}

TEST_F(SpriteDrawingTest, AStandingTranslucentPictureGetsItsOpacityBakedInAndLooksTheSame) {
    // A tower's range stands at one opacity: after a few frames it is drawn from a copy with
    // the opacity in it, showing what SDL draws with the opacity applied.
    struct Case {
        const char* name;
        float scale;
        Color tint;
    };
    const Case cases[] = {
        {"at its own size", 1.0f, Color{255, 255, 255, 150}},
        {"scaled down", 0.75f, Color{255, 255, 255, 150}},
        {"tinted and faint", 1.25f, Color{120, 200, 255, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* s = sprite({0.13f, -0.27f}, c.scale);
        s->color = c.tint;
        h.step();
        renderer().setSizedCopies(true);
        const long long before = renderer().sizedRasters().made();
        auto copy = capture(SizedRasters::kSteadyAlphaFrames + 2);
        EXPECT_GT(renderer().sizedRasters().made(), before) << "no copy with the opacity";
        renderer().setSizedCopies(false);
        auto sdl = capture();
        ASSERT_TRUE(copy->valid() && sdl->valid());
        const Difference d = difference(*copy, *sdl);
        EXPECT_NEAR(d.coverage, 1.0, c.scale == 1.0f ? 0.03 : 0.15);
        EXPECT_LT(d.mean, c.scale == 1.0f ? 2.5 : 10.0);
        EXPECT_LT(d.far, c.scale == 1.0f ? 0.01 : 0.06);
        s->gameObject().destroy();
        h.step();
    }
}

TEST_F(SpriteDrawingTest, ATranslucentLookShownInTurnsOrByManyGetsItsOpacityBakedIn) {
    // An animated aura shows each of its pictures for a few frames in turn, never
    // kSteadyAlphaFrames running; a dozen towers show the same aura at once. Both stand.
    struct Case {
        const char* name;
        int sprites;      ///< drawn at the same look
        int shownFrames;  ///< frames shown in each turn
        int hiddenFrames; ///< frames hidden between turns
        int turns;
        float alpha; ///< one of its own, so that no case finds another's copy
    };
    const Case cases[] = {
        {"one picture of an animation, shown in turns", 1, 5, 10, 3, 210},
        {"many at one opacity in one frame", SizedRasters::kSteadyAlphaDraws, 1, 0, 1, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SpriteRenderer*> shown;
        for (int i = 0; i < c.sprites; ++i) {
            shown.push_back(sprite({-4.0f + 0.5f * float(i), 0.3f}, 0.75f));
            shown.back()->color = Color{255, 255, 255, c.alpha};
        }
        h.step();
        // The opaque copy at that size first, so that only the baked one is counted.
        for (SpriteRenderer* s : shown)
            s->color.a = 255;
        renderer().drawFrame();
        for (SpriteRenderer* s : shown)
            s->color.a = c.alpha;
        const long long before = renderer().sizedRasters().made();
        for (int turn = 0; turn < c.turns; ++turn) {
            for (SpriteRenderer* s : shown)
                s->setEnabled(true);
            for (int i = 0; i < c.shownFrames; ++i)
                renderer().drawFrame();
            for (SpriteRenderer* s : shown)
                s->setEnabled(false);
            for (int i = 0; i < c.hiddenFrames; ++i)
                renderer().drawFrame();
        }
        EXPECT_EQ(renderer().sizedRasters().made(), before + 1) << "not baked once";
        for (SpriteRenderer* s : shown)
            s->gameObject().destroy();
        h.step();
    }
}

TEST_F(SpriteDrawingTest, AFadingPictureMakesNoCopyPerOpacity) {
    // A fade changes the opacity every frame: no copy is made for any of its steps, and it
    // is drawn every frame.
    SpriteRenderer* s = sprite({0, 0});
    h.step();
    const long long before = renderer().sizedRasters().made();
    for (int i = 0; i < 120; ++i) {
        s->color.a = float(250 - 2 * i);
        renderer().drawFrame();
        EXPECT_EQ(renderer().drawCalls(), 1);
    }
    EXPECT_EQ(renderer().sizedRasters().made(), before);
}

} // namespace
