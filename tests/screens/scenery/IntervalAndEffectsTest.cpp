// Pieces that play on an interval fire "PLAY" every `delay` seconds of game time and go back
// to rest when their clip ends; short-lived effects remove themselves 3 s after they start.

#include "tests/screens/scenery/SceneryFixture.h"

#include "screens/ObjectAnimatedCD.h"
#include "screens/SelfDestroyScript.h"

using namespace scenery_test;

namespace {

/// Game seconds (frames / 60) at which the piece's animator entered its clip, over `frames`.
std::vector<double> playStarts(SceneryStage& s, engine::GameObject* piece, int frames) {
    std::vector<double> starts;
    auto* anim = piece->get<engine::Animator>();
    std::string was(anim->currentStateName());
    for (int i = 1; i <= frames; ++i) {
        s.h.step();
        const std::string now(anim->currentStateName());
        if (now == "Play" && was != "Play")
            starts.push_back(i / double(kFps));
        was = now;
    }
    return starts;
}

TEST(ObjectAnimatedCDTable, FiresPlayEveryDelayInGameTime) {
    struct Case {
        const char* piece;
        float delay;
        float scale;
        int frames;
        std::vector<double> expected; ///< seconds of frames at which the clip starts
    };
    const Case cases[] = {
        {"fountain", 5.0f, 1.0f, 16 * kFps, {5, 10, 15}},
        {"windmill", 5.0f, 2.0f, 8 * kFps, {2.5, 5, 7.5}}, // double speed: twice as often
        {"campfire", 5.0f, 0.0f, 12 * kFps, {}},           // paused: never
        {"birds", 2.0f, 1.0f, 7 * kFps, {2, 4, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        SceneryStage s;
        auto roots = s.build(
            nlohmann::json::array({{{"template", std::string("templates/scenery/") + c.piece},
                                    {"overrides", {{"ObjectAnimatedCD", {{"delay", c.delay}}}}}}}));
        engine::Time::setTimeScale(c.scale);
        const auto starts = playStarts(s, roots.front(), c.frames);
        ASSERT_EQ(starts.size(), c.expected.size());
        for (std::size_t i = 0; i < starts.size(); ++i) {
            // "once the time left drops below 0": on the frame the interval ends or the next,
            // and each play restarts the interval from that frame
            EXPECT_GE(starts[i], c.expected[i] - 1e-6) << "play " << i;
            EXPECT_LE(starts[i], c.expected[i] + (i + 1) * 2.0 / kFps) << "play " << i;
        }
    }
}

TEST_F(SceneryFixture, TheClipEndsInAnimationFinishAndThePieceRestsAgain) {
    auto roots = build(nlohmann::json::array({{{"template", "templates/scenery/fountain"}}}));
    auto* anim = roots.front()->get<engine::Animator>();
    auto* cd = roots.front()->get<ObjectAnimatedCD>();
    h.step(5 * kFps + 2);
    ASSERT_EQ(anim->currentStateName(), "Play");
    h.step(kFps + 10); // the clip (7 frames at 8 a second) and the way back
    EXPECT_EQ(anim->currentStateName(), "Rest");
    EXPECT_FALSE(anim->isTriggerSet("NONE")) << "NONE was consumed on the way back";

    // AnimationFinish on its own (as the clip calls it) fires NONE
    cd->AnimationFinish();
    EXPECT_TRUE(anim->isTriggerSet("NONE"));
}

TEST(SelfDestroyScriptTable, RemovesItsObjectThreeSecondsOfGameTimeAfterStart) {
    struct Case {
        float scale;
        int aliveAt;   ///< frames after which the object still exists
        int goneAfter; ///< frames after which it is gone (-1: never within the test)
    };
    const Case cases[] = {
        {1.0f, 3 * kFps - 2, 3 * kFps + 2}, {2.0f, 90 - 2, 90 + 2}, {0.0f, 6 * kFps, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        SceneryStage s;
        engine::Time::setTimeScale(c.scale);
        auto roots = s.build(nlohmann::json::array(
            {{{"name", "Effect"}, {"components", {{{"type", "SelfDestroyScript"}}}}}}));
        engine::Handle<engine::GameObject> effect(roots.front());
        s.h.step(c.aliveAt);
        EXPECT_TRUE(effect.exists());
        if (c.goneAfter > 0) {
            s.h.step(c.goneAfter - c.aliveAt);
            EXPECT_FALSE(effect.exists());
        }
    }
}

TEST_F(SceneryFixture, TheEffectTemplatesRemoveThemselves) {
    for (const char* effect : {"HitSparks", "Coins"}) {
        SCOPED_TRACE(effect);
        auto roots = build(
            nlohmann::json::array({{{"template", std::string("templates/scenery/") + effect}}}));
        engine::Handle<engine::GameObject> o(roots.front());
        ASSERT_NE(o->get<SelfDestroyScript>(), nullptr);
        h.step(3 * kFps + 2);
        EXPECT_FALSE(o.exists());
    }
}

} // namespace
