// SVG pictures of world sprites and animation frames are loaded without being rasterised:
// the file's own size is read from it and the picture is rasterised when it is first drawn,
// at its drawn size (a large one, a tower's range circle or a poison aura, would otherwise
// be rasterised at its full size; an animation's frames are made one at a time as they are
// first shown). A caller that needs the picture's own texture still gets it.

#include "engine/harness/Harness.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// 1000 x 1000 px, drawn at a few hundred pixels as a tower's range.
constexpr const char* kLargePicture = "art/shots/range_circle.svg";
/// 64 x 64 px.
constexpr const char* kSmallPicture = "art/enemies/enemy_00_goblin_front_left_0.svg";

class DeferredPicture : public ::testing::Test {
protected:
    Renderer& renderer() { return h.engine().renderer(); }
    SpriteRenderer* sprite(const char* path, float scale) {
        GameObject* o = h.scene().createObject("Sprite");
        o->transform.localScale = {scale, scale, 1};
        auto* s = o->add<SpriteRenderer>();
        s->sprite = path;
        return s;
    }
    Harness h;
};

} // namespace

TEST_F(DeferredPicture, EveryPictureLoadedToBeDrawnTakesTheSizeItsFileGivesTheLoader) {
    // The pictures are read, not rasterised: their size must still be the one a full load
    // gives, or every copy would be drawn at a wrong size.
    const std::filesystem::path dir = *h.engine().resources().resolve("art");
    int large = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".svg")
            continue;
        const std::string path = "art/" + entry.path().lexically_relative(dir).generic_string();
        const Sprite* s = renderer().sprite(path, Renderer::Load::whenDrawn);
        ASSERT_NE(s, nullptr) << path;
        SDL_Surface* full = IMG_Load(entry.path().string().c_str());
        ASSERT_NE(full, nullptr) << path;
        EXPECT_EQ(s->width, full->w) << path;
        EXPECT_EQ(s->height, full->h) << path;
        EXPECT_TRUE(renderer().textureDeferred(*s)) << path;
        EXPECT_EQ(s->texture, nullptr) << path;
        large += (long long)full->w * full->h > Renderer::kCopiesOnlyPixels ? 1 : 0;
        SDL_FreeSurface(full);
    }
    EXPECT_GT(large, 0) << "the shots have range circles and auras";
}

TEST_F(DeferredPicture, ALargeWorldSpriteIsDrawnFromItsCopyWithoutItsOwnTexture) {
    SpriteRenderer* s = sprite(kLargePicture, 0.4f);
    h.step();
    renderer().drawFrame();
    const Sprite* picture = s->picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(renderer().drawCalls(), 1);
    EXPECT_TRUE(renderer().textureDeferred(*picture));
    EXPECT_EQ(picture->texture, nullptr);
    EXPECT_GE(renderer().sizedRasters().held(), 1u);

    // Asked for by a caller that draws the texture itself: made then, the same picture.
    const Sprite* again = renderer().sprite(kLargePicture);
    EXPECT_EQ(again, picture);
    ASSERT_NE(again->texture, nullptr);
    EXPECT_FALSE(renderer().textureDeferred(*again));
    int w = 0, hgt = 0;
    SDL_QueryTexture(again->texture, nullptr, nullptr, &w, &hgt);
    EXPECT_EQ(w, picture->width);
    EXPECT_EQ(hgt, picture->height);
    renderer().drawFrame();
    EXPECT_EQ(renderer().drawCalls(), 1);
}

TEST(SmallDeferredPicture, IsRasterisedWhenFirstDrawnAndOnlyAtTheSizeItIsDrawn) {
    struct Case {
        const char* name;
        float scale;
        bool ownTexture; ///< its own texture made by the first draw
        bool copy;       ///< a copy at the drawn size made by it
    };
    const Case cases[] = {
        {"at its own size", 1.0f, true, false},
        {"smaller", 0.7f, false, true},
        {"larger", 1.3f, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness fresh;
        Renderer& r = fresh.engine().renderer();
        const Sprite* picture = r.sprite(kSmallPicture, Renderer::Load::whenDrawn);
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(r.textureDeferred(*picture));
        EXPECT_EQ(picture->texture, nullptr);
        GameObject* o = fresh.scene().createObject("Sprite");
        o->transform.localScale = {c.scale, c.scale, 1};
        o->add<SpriteRenderer>()->sprite = kSmallPicture;
        fresh.step();
        r.drawFrame();
        EXPECT_EQ(r.drawCalls(), 1);
        EXPECT_EQ(picture->texture != nullptr, c.ownTexture);
        EXPECT_EQ(r.sizedRasters().made(), c.copy ? 1 : 0);
        // Asked for by a caller that draws it itself: its own texture then.
        EXPECT_NE(r.sprite(kSmallPicture)->texture, nullptr);
        EXPECT_FALSE(r.textureDeferred(*picture));
    }
}

TEST_F(DeferredPicture, LargePicturesBeyondAFramesBudgetAreDrawnFromAStandInMeanwhile) {
    // A range circle first shown at one size, then at ten more sizes at once (each some 200
    // px across, more than a frame's budget together): every one is drawn in every frame,
    // those whose copy the frame's budget leaves for later from the circle's first copy,
    // and none is rasterised at its full size.
    SpriteRenderer* first = sprite(kLargePicture, 0.3f);
    h.step();
    renderer().drawFrame();
    ASSERT_EQ(renderer().drawCalls(), 1);
    ASSERT_EQ(renderer().sizedRasters().held(), 1u);
    first->setEnabled(false);
    std::vector<SpriteRenderer*> circles;
    for (int i = 0; i < 10; ++i)
        circles.push_back(sprite(kLargePicture, 0.40f + 0.01f * float(i)));
    h.step();
    renderer().drawFrame();
    EXPECT_EQ(renderer().drawCalls(), 10);
    EXPECT_LT(renderer().sizedRasters().held(), 11u) << "more than one frame's budget";
    for (int frame = 0; frame < 20 && renderer().sizedRasters().held() < 11u; ++frame) {
        renderer().drawFrame();
        EXPECT_EQ(renderer().drawCalls(), 10);
    }
    EXPECT_EQ(renderer().sizedRasters().held(), 11u) << "each size has its copy in the end";
    EXPECT_EQ(circles.front()->picture()->texture, nullptr);
}

TEST_F(DeferredPicture, PicturesAskedForAheadAreMadeInTheFramesAfterANewScreenIsShown) {
    struct Case {
        const char* path;
        bool ownTexture; ///< made ahead; a large picture only reads its file
    };
    const Case cases[] = {{kSmallPicture, true}, {kLargePicture, false}};
    std::vector<std::string> paths;
    for (const Case& c : cases)
        paths.push_back(c.path);
    renderer().prepare(paths);
    renderer().holdUntilReady();
    renderer().drawFrame();
    ASSERT_TRUE(renderer().lastFrameShown()) << "nothing to make on the new screen";
    EXPECT_EQ(renderer().toPrepare(), paths.size()) << "the frame ending a hold makes none";
    for (int frame = 0; frame < 10 && renderer().toPrepare() > 0; ++frame)
        renderer().drawFrame();
    EXPECT_EQ(renderer().toPrepare(), 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const Sprite* s = renderer().sprite(c.path, Renderer::Load::whenDrawn);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->texture != nullptr, c.ownTexture);
        EXPECT_EQ(renderer().textureDeferred(*s), !c.ownTexture);
    }
}
