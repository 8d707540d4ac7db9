// The order world sprites are drawn in, by sorting layer, then order, then creation, while
// orders change, sprites come and go and the renderer brings last frame's order up to date.

#include "engine/harness/Harness.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include "tests/engine/render/TestPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

/// World units between two sprites' places (each sprite is told by where it is drawn).
constexpr float kSpacing = 0.05f;
constexpr float kFirstX = -6.0f;
constexpr int kSprites = 200;
constexpr int kFrames = 6;

class DrawOrder : public ::testing::Test {
public: // (the cases change the fixture's sprites)
    /// A sprite at the next free place; its index is its place and its creation rank.
    SpriteRenderer* make(int layer, int order) {
        GameObject* o = h.scene().createObject("Sprite" + std::to_string(sprites.size()));
        o->transform.localPosition = {kFirstX + kSpacing * float(sprites.size()), 0, 0};
        auto* s = o->add<SpriteRenderer>();
        s->sprite = enginetest::kGoblin;
        s->sortingLayer = layer;
        s->order = order;
        sprites.push_back(s);
        return s;
    }
    /// The indices of the sprites in the order the last frame drew them.
    std::vector<int> drawn() {
        std::vector<Renderer::DrawnCopy> copies;
        h.engine().renderer().recordCopies(&copies);
        h.engine().renderer().drawFrame();
        h.engine().renderer().recordCopies(nullptr);
        const float left = h.engine().renderer().worldToScreen({kFirstX, 0}).x;
        const float step = h.engine().renderer().worldToScreen({kFirstX + kSpacing, 0}).x - left;
        std::vector<int> out;
        for (const Renderer::DrawnCopy& c : copies)
            out.push_back(int(std::lround((c.x + c.w * 0.5f - left) / step)));
        return out;
    }
    /// The indices of the enabled sprites by layer, order and creation.
    std::vector<int> expected() const {
        std::vector<int> out;
        for (int i = 0; i < int(sprites.size()); ++i)
            if (sprites[std::size_t(i)]->enabled())
                out.push_back(i);
        std::stable_sort(out.begin(), out.end(), [&](int a, int b) {
            const SpriteRenderer& x = *sprites[std::size_t(a)];
            const SpriteRenderer& y = *sprites[std::size_t(b)];
            if (x.sortingLayer != y.sortingLayer)
                return x.sortingLayer < y.sortingLayer;
            return x.order < y.order;
        });
        return out;
    }

    Harness h;
    std::vector<SpriteRenderer*> sprites;
    unsigned seed = 12345;
    int random(int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(n));
    }
};

TEST_F(DrawOrder, SpritesAreDrawnByLayerOrderAndCreationWhateverChangesBetweenFrames) {
    struct Case {
        const char* name;
        std::function<void(DrawOrder&, int frame)> change;
    };
    const Case cases[] = {
        {"orders changed by a little, as walking enemies' are",
         [](DrawOrder& t, int) {
             for (SpriteRenderer* s : t.sprites)
                 s->order += t.random(5) - 2;
         }},
        {"orders turned round at once",
         [](DrawOrder& t, int frame) {
             for (SpriteRenderer* s : t.sprites)
                 s->order = frame % 2 == 0 ? -s->order : s->order + 1;
         }},
        {"some sprites leave and others come in the same frame",
         [](DrawOrder& t, int) {
             for (int i = 0; i < 10; ++i)
                 t.sprites[std::size_t(t.random(int(t.sprites.size())))]->setEnabled(false);
             for (int i = 0; i < 10; ++i)
                 t.make(t.random(3), t.random(40));
             t.sprites[std::size_t(t.random(int(t.sprites.size())))]->order += 7;
         }},
        {"sprites hidden and shown again before the next frame, or shown and hidden",
         [](DrawOrder& t, int) {
             for (int i = 0; i < 10; ++i) {
                 SpriteRenderer* s = t.sprites[std::size_t(t.random(int(t.sprites.size())))];
                 s->setEnabled(false);
                 s->setEnabled(true);
             }
             SpriteRenderer* fresh = t.make(1, 3);
             fresh->setEnabled(false);
             fresh->setEnabled(true);
             fresh->setEnabled(false);
         }},
        {"a sprite moved to another layer",
         [](DrawOrder& t, int frame) { t.sprites[std::size_t(frame)]->sortingLayer = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (SpriteRenderer* s : sprites)
            s->gameObject().destroy();
        h.step();
        sprites.clear();
        for (int i = 0; i < kSprites; ++i)
            make(random(3), random(40));
        h.step();
        for (int frame = 0; frame < kFrames; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const std::vector<int> want = expected();
            ASSERT_EQ(drawn(), want);
            c.change(*this, frame);
        }
    }
}

} // namespace
