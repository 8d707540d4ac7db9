/*
 * Runs ParticleEmitter components in a scene and compares the number of live particles, or the
 * picture drawn, with what the settings predict. The fixture builds emitters with a long lifetime
 * and a large pool, and turns seconds into frames of 1/60 s. The counting tests then adjust rate,
 * lifetime, burst or time scale, run frames and read aliveCount(). The last test goes through the
 * renderer instead: it takes away one effect at a time between screenshots and counts the pixels
 * that changed.
 */
#include "engine/animation/ParticleEmitter.h"
#include "AnimationFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;

namespace enginetest {
namespace {

class ParticleEmitterTest : public AnimationFixture {
protected:
    /// An emitter that keeps every particle long enough to be counted.
    ParticleEmitter& emitter(float rate, const std::string& name = "Sparkles") {
        // The scene owns the new object, so the returned reference is good only until that object
        // is destroyed. No play() is called here, yet the rate tests expect particles, so an
        // emitter has to start on its own.
        GameObject* o = scene().createObject(name);
        auto* p = o->add<ParticleEmitter>();
        p->rate = rate;
        p->lifetime = 100.0f;
        p->maxParticles = 1000;
        p->sprite = kSparkle;
        return *p;
    }
    // Rounds instead of truncating, so a product that lands just below a whole number does not
    // lose a frame: 0.1 s gives 6 frames, 0.25 s gives 15.
    void play(float seconds) { step(static_cast<int>(std::lround(seconds * 60.0f))); }
};

TEST_F(ParticleEmitterTest, ParticlesAreEmittedAtTheirRate) {
    struct Case {
        float rate;    ///< per second
        float seconds; ///< of play
        int expected;
    };
    // Each count is rate times seconds, such as 45 * 2.0 = 90. The longest play is 2 s against a
    // lifetime of 100 s, so nothing dies and the live count equals the number emitted.
    const Case cases[] = {
        {10, 1.0f, 10}, {30, 0.5f, 15}, {45, 2.0f, 90}, {0, 1.0f, 0}, {200, 0.1f, 20}};
    for (const Case& c : cases) {
        ParticleEmitter& p = emitter(c.rate);
        play(c.seconds);
        // One particle of slack covers a birth that falls just before or just after the last
        // frame.
        EXPECT_NEAR(p.aliveCount(), c.expected, 1) << c.rate << " per second for " << c.seconds;
        p.gameObject().destroy();
        // Destruction takes effect during a frame, so this step removes the emitter before the
        // next case adds another. The reference p must not be used after it.
        step();
    }
}

TEST_F(ParticleEmitterTest, ParticlesLiveTheirLifetime) {
    ParticleEmitter& p = emitter(20);
    // With 20 births a second and half a second to live, the count settles at 20 * 0.5 = 10.
    p.lifetime = 0.5f;
    play(2.0f);
    EXPECT_NEAR(p.aliveCount(), 10, 1) << "as many are born as die";
    p.stop();
    EXPECT_FALSE(p.isPlaying());
    play(0.25f);
    EXPECT_GT(p.aliveCount(), 0) << "stopping lets the live ones finish";
    // Together with the 0.25 s above this makes 0.55 s since stop(), longer than the 0.5 s that
    // the youngest particle can live.
    play(0.3f);
    EXPECT_EQ(p.aliveCount(), 0);
}

TEST_F(ParticleEmitterTest, ABurstComesAtOnceAndTheFullPoolCapsIt) {
    // A rate of 0 leaves the burst and emit() as the only sources, so the counts are exact and
    // need no tolerance.
    ParticleEmitter& p = emitter(0);
    p.burst = 12;
    // Called after the burst is set, so that this play is the one that emits it.
    p.play();
    step();
    EXPECT_EQ(p.aliveCount(), 12);
    step(30);
    EXPECT_EQ(p.aliveCount(), 12) << "a burst is emitted once per play";

    p.emit(5);
    EXPECT_EQ(p.aliveCount(), 17) << "emit adds at once";

    ParticleEmitter& small = emitter(0, "Small");
    // The burst asks for 12 with room for 8; the surplus 4 are dropped, not kept for later, as far
    // as one frame shows.
    small.maxParticles = 8;
    small.burst = 12;
    small.play();
    step();
    EXPECT_EQ(small.aliveCount(), 8);
}

TEST_F(ParticleEmitterTest, APausedGameFreezesTheParticles) {
    ParticleEmitter& p = emitter(20);
    p.lifetime = 0.5f;
    play(0.25f);
    const int before = p.aliveCount();
    ASSERT_GT(before, 0);
    setTimeScale(0.0f);
    play(3.0f);
    EXPECT_EQ(p.aliveCount(), before) << "none born, none dying";
    setTimeScale(2.0f);
    // Without this stop, new particles would be born during the run below and the count could not
    // reach 0.
    p.stop();
    play(0.25f); // half a second of game time
    EXPECT_EQ(p.aliveCount(), 0);
}

TEST_F(ParticleEmitterTest, AnEffectThatDoesNotLoopEndsAfterItsDuration) {
    ParticleEmitter& p = emitter(20);
    p.loop = false;
    // Emission covers 0.5 s, so 20 * 0.5 = 10 particles are born. They outlast the effect because
    // their lifetime is still 100 s.
    p.duration = 0.5f;
    p.play();
    play(2.0f);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_NEAR(p.aliveCount(), 10, 1);
}

TEST_F(ParticleEmitterTest, AnEmitterInACanvasWorksOnTheScreen) {
    GameObject* canvas = scene().createObject("Canvas");
    canvas->add<Canvas>();
    GameObject* bar = scene().createObject("SpellBar", canvas);
    bar->add<UiRect>()->size = {200, 120};
    // The emitter is a grandchild of the canvas, so inCanvas() has to look past the direct parent.
    // No frame is run before the checks: the answer must hold as soon as the component is added.
    GameObject* sparkles = scene().createObject("bombParticle", bar);
    auto* p = sparkles->add<ParticleEmitter>();
    GameObject* world = scene().createObject("WorldSparkles");
    auto* w = world->add<ParticleEmitter>();
    EXPECT_TRUE(p->inCanvas());
    EXPECT_TRUE(p->screenSpace()) << "drawn after the world, with the canvases";
    EXPECT_FALSE(w->inCanvas());
    EXPECT_FALSE(w->screenSpace());
}

/// Pixels that differ between two captures of the same size.
int differingPixels(const std::filesystem::path& a, const std::filesystem::path& b) {
    // A result of -1 means that a picture did not load or the sizes differ. It is below each
    // threshold used here, so the comparison then fails instead of passing by accident.
    SDL_Surface* sa = IMG_Load(a.string().c_str());
    SDL_Surface* sb = IMG_Load(b.string().c_str());
    int differing = -1;
    if (sa && sb && sa->w == sb->w && sa->h == sb->h) {
        // Both pictures are brought to the same 32-bit format so that one integer comparison
        // covers a whole pixel, alpha included.
        SDL_Surface* ca = SDL_ConvertSurfaceFormat(sa, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* cb = SDL_ConvertSurfaceFormat(sb, SDL_PIXELFORMAT_RGBA32, 0);
        differing = 0;
        for (int y = 0; y < ca->h; ++y) {
            // The pitch is in bytes and may include padding at the end of a row, so the row start
            // comes from the pitch and not from the width.
            const auto* ra = static_cast<const Uint32*>(ca->pixels) + y * ca->pitch / 4;
            const auto* rb = static_cast<const Uint32*>(cb->pixels) + y * cb->pitch / 4;
            for (int x = 0; x < ca->w; ++x)
                differing += ra[x] != rb[x];
        }
        SDL_FreeSurface(ca);
        SDL_FreeSurface(cb);
    }
    // SDL_FreeSurface ignores null, so a picture that failed to load needs no check here.
    SDL_FreeSurface(sa);
    SDL_FreeSurface(sb);
    return differing;
}

TEST_F(ParticleEmitterTest, AnAnimatedSpriteAndParticleBurstsAreDrawn) {
    GameObject& ball = animated(writeController("fireball", fireballController()));
    ball.transform.localPosition = {-3.0f, 0.0f, 0.0f};
    ball.transform.localScale = {2.0f, 2.0f, 1.0f};
    GameObject* ground = scene().createObject("Ground");
    ground->add<SpriteRenderer>()->sprite = "art/world/ground_meadow.svg";
    ground->get<SpriteRenderer>()->sortingLayer = -1;
    ground->transform.localScale = {12.0f, 7.0f, 1.0f};

    GameObject* burstObject = scene().createObject("Burst");
    burstObject->transform.localPosition = {3.0f, 0.0f, 0.0f};
    auto* burst = burstObject->add<ParticleEmitter>();
    burst->sprite = kSparkle;
    burst->rate = 0;
    burst->burst = 40;
    burst->spread = 360;
    burst->speedMin = 1.0f;
    burst->speedMax = 3.0f;
    burst->lifetime = 1.0f;
    burst->startSize = 0.4f;
    burst->endSize = 0.1f;
    burst->startColor = {255, 240, 150, 255};
    burst->endColor = {255, 160, 40, 0};
    burst->play();

    GameObject* canvas = scene().createObject("Canvas");
    canvas->add<Canvas>();
    GameObject* bar = scene().createObject("SpellBar", canvas);
    auto* rect = bar->add<UiRect>();
    rect->anchor = {1.0f, 1.0f};
    rect->pivot = {1.0f, 1.0f};
    rect->position = {-40, -40};
    rect->size = {200, 120};
    bar->add<Image>()->sprite = "art/ui/spell_bar.svg";
    GameObject* item = scene().createObject("SpellBomb", bar);
    item->add<UiRect>()->size = {80, 80};
    item->add<Image>()->sprite = "art/ui/spell_bomb_enableBuy.svg";
    GameObject* sparkleObject = scene().createObject("bombParticle", item);
    sparkleObject->add<UiRect>();
    auto* sparkles = sparkleObject->add<ParticleEmitter>();
    sparkles->sprite = kSparkle;
    sparkles->rate = 30;
    sparkles->spread = 360;
    sparkles->speedMin = 0.3f;
    sparkles->speedMax = 0.8f;
    sparkles->lifetime = 0.8f;
    sparkles->startSize = 0.25f;
    sparkles->endSize = 0.05f;

    animator(ball).setTrigger("EXPLODE");
    // 14 frames are about 0.23 s: the 40 burst particles, which live 1 s, are still there, and the
    // spell bar has emitted about 30 * 0.23 = 7 sparkles, none of them old enough to die.
    step(14); // into the burst, past its frame 2
    ASSERT_EQ(shown(ball), explodeFrame(2));

    TempFolder shots;
    const auto withAll = shots.path() / "animation.png";
    ASSERT_TRUE(harness().screenshot(withAll));
    if (const char* keep = std::getenv("GATEHOLD_SCREENSHOT_DIR")) // for a person to look at
        std::filesystem::copy_file(withAll, std::filesystem::path(keep) / "animation.png",
                                   std::filesystem::copy_options::overwrite_existing);

    // No step() runs from here on, so consecutive pictures differ by the one change made between
    // them. Each is compared with the one just before it, which keeps the effects apart.
    burst->clear();
    const auto noBurst = shots.path() / "no-burst.png";
    ASSERT_TRUE(harness().screenshot(noBurst));
    EXPECT_GT(differingPixels(withAll, noBurst), 500) << "the world burst is drawn";

    sparkles->clear();
    const auto noSparkles = shots.path() / "no-sparkles.png";
    ASSERT_TRUE(harness().screenshot(noSparkles));
    EXPECT_GT(differingPixels(noBurst, noSparkles), 200) << "the spell bar's sparkles are drawn";

    animator(ball).play("Idle");
    const auto idle = shots.path() / "idle.png";
    ASSERT_TRUE(harness().screenshot(idle));
    EXPECT_GT(differingPixels(noSparkles, idle), 500) << "the animator's frame is what is drawn";
}

} // namespace
} // namespace enginetest
