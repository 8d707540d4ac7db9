/*
 * Drives an animator through a running engine and checks which state it is in, which picture the
 * sprite shows and which calls its clip events make. A test writes its controller file, creates an
 * object on it, sets parameters or calls play(), and steps whole frames; the controller has to be
 * written before the object that loads it is made. Transitions and clip time move on only in a
 * step, while play() takes effect at once. Blast records the calls with frame and picture, and
 * LogCapture collects the complaints. Frame counts come from clip times: at 1/60 s a frame, a 10
 * fps clip changes picture every 6 frames.
 */
#include "engine/animation/Animator.h"
#include "AnimationFixture.h"
#include "engine/resources/Resources.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using nlohmann::json;

namespace enginetest {
namespace {

// Adds nothing to the fixture; it only gives these tests their own suite name. Each test runs on a
// new fixture object, so with its own content folder and engine.
class AnimatorTest : public AnimationFixture {};

// Walks one animator through bool, float and int conditions. Parameter values and the current
// state carry over from move to move, so the order of the table matters.
TEST_F(AnimatorTest, ParametersOfEveryTypeLeadFromStateToState) {
    GameObject& ball = animated(writeController("fireball", fireballController()));
    Animator& a = animator(ball);
    ASSERT_EQ(a.currentStateName(), "Idle");
    EXPECT_EQ(shown(ball), flyFrame(0)) << "the default state shows its picture at once";

    struct Move {
        const char* what;
        std::function<void(Animator&)> act;
        int frames;
        const char* expected;
    };
    // Both heat conditions are strict: exactly 0.5 does not leave Idle, 0.7 goes to Hot, and 0.2
    // comes back. Hurt is 2 pictures at 10 fps, 0.2 s or 12 frames, and its way out needs hits ==
    // 0 as well as exit time 1. After 11 frames the condition holds but the clip is not over; the
    // twelfth frame completes both.
    const Move moves[] = {
        {"nothing set", [](Animator&) {}, 5, "Idle"},
        {"PLAY on", [](Animator& x) { x.setBool("PLAY", true); }, 1, "Fly"},
        {"PLAY off", [](Animator& x) { x.setBool("PLAY", false); }, 1, "Idle"},
        {"heat at the limit", [](Animator& x) { x.setFloat("heat", 0.5f); }, 1, "Idle"},
        {"heat above", [](Animator& x) { x.setFloat("heat", 0.7f); }, 1, "Hot"},
        {"heat below", [](Animator& x) { x.setFloat("heat", 0.2f); }, 1, "Idle"},
        {"hits 2", [](Animator& x) { x.setInteger("hits", 2); }, 1, "Idle"},
        {"hits 3", [](Animator& x) { x.setInteger("hits", 3); }, 1, "Hurt"},
        {"hits back to 0, clip not played out", [](Animator& x) { x.setInteger("hits", 0); }, 11,
         "Hurt"},
        {"clip played out (exit time 1)", [](Animator&) {}, 1, "Idle"},
    };
    for (const Move& m : moves) {
        m.act(a);
        step(m.frames);
        EXPECT_EQ(a.currentStateName(), m.expected) << m.what;
    }
    EXPECT_TRUE(a.isInState("Idle"));
    EXPECT_FLOAT_EQ(a.getFloat("heat"), 0.2f);
    EXPECT_EQ(a.getInteger("hits"), 0);
}

TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumedByIt) {
    GameObject& ball = animated(writeController("fireball", fireballController()));
    Animator& a = animator(ball);
    a.setTrigger("EXPLODE");
    a.setTrigger("EXPLODE"); // set twice before a frame: still one burst
    EXPECT_TRUE(a.isTriggerSet("EXPLODE"));
    step();
    EXPECT_EQ(a.currentStateName(), "Explode");
    EXPECT_FALSE(a.isTriggerSet("EXPLODE")) << "the transition consumes the trigger";

    // Explode has no transitions of its own, so play() is the way back. It also leaves the clip
    // before its end, where the onEnd call would destroy the object.
    a.play("Idle");
    step(3);
    EXPECT_EQ(a.currentStateName(), "Idle") << "a consumed trigger does not fire again";

    // Both calls come before the step, because a trigger is acted on only when a frame runs.
    a.setTrigger("EXPLODE");
    a.resetTrigger("EXPLODE");
    step();
    EXPECT_EQ(a.currentStateName(), "Idle") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, TheExplosionDealsItsDamageAtItsFrameThenRemovesTheFireball) {
    GameObject& ball = animated(writeController("fireball", fireballController()));
    // The handle can still be asked whether the fireball exists after it has been destroyed; the
    // plain references to it cannot be used by then.
    Handle<GameObject> alive(&ball);
    Blast& b = blast(ball);
    std::vector<Blast::Call> record; // kept when the fireball is gone
    // The component's own list goes away with the fireball, so the checks after the removal read
    // this copy.
    b.sink = &record;
    animator(ball).setTrigger("EXPLODE");
    step();
    ASSERT_TRUE(animator(ball).isInState("Explode"));
    // The state is entered during the step above, so clip time counts from this frame and the
    // damage is due at entered + 12.
    const long long entered = Time::frameCount();

    // Frame 2 of a 10 fps clip starts 0.2 s in: 12 frames of 1/60 s.
    step(5);
    // Sent 5 frames into the burst. If it restarted the clip, the damage would come about 5 frames
    // late and the check at entered + 12 would fail.
    animator(ball).setTrigger("EXPLODE"); // a second burst on the way does not restart it
    // 5 + 6 = 11 frames since entry, one short of the 12 that the event needs.
    step(6);
    EXPECT_EQ(b.count("makeDamage"), 0) << "not before its frame";
    step();
    ASSERT_EQ(b.count("makeDamage"), 1);
    EXPECT_EQ(b.calls[0].frame, entered + 12);
    EXPECT_EQ(b.calls[0].spriteShown, explodeFrame(2)) << "called with its frame on screen";

    // The clip is 6 pictures at 10 fps, 0.6 s or 36 frames, so about 24 remain. The limit of 120
    // only keeps the loop from running forever if the removal never comes.
    for (int i = 0; i < 120 && alive.exists(); ++i)
        step();
    EXPECT_FALSE(alive.exists()) << "the end of the clip removes the fireball";
    ASSERT_EQ(record.size(), 2u) << "one blast, one removal";
    EXPECT_EQ(record[0].function, "makeDamage");
    EXPECT_EQ(record[1].function, "destroyProjectileExplode");
    EXPECT_EQ(record[1].spriteShown, explodeFrame(5)) << "at the end of the clip";
}

TEST_F(AnimatorTest, ALoopingClipCallsItsEventOncePerPass) {
    GameObject& ball = animated(writeController("fireball", fireballController()));
    Animator& a = animator(ball);
    Blast& b = blast(ball);
    a.setBool("PLAY", true);
    step();
    ASSERT_TRUE(a.isInState("Fly"));

    // The flight is 4 frames at 10 fps (0.4 s), its event on frame 2: 0.2, 0.6, 1.0 s.
    step(72);
    // 72 frames are 1.2 s, exactly three passes; the next event would come at 1.4 s. One pass is
    // 0.4 s, hence the 24 frames between calls below.
    ASSERT_EQ(b.count("Step"), 3);
    for (const auto& c : b.calls)
        EXPECT_EQ(c.spriteShown, flyFrame(2));
    EXPECT_EQ(b.calls[1].frame - b.calls[0].frame, 24);
    EXPECT_EQ(b.calls[2].frame - b.calls[1].frame, 24);

    // Frames that each span several passes still make every pass's call.
    b.calls.clear();
    // Speed 10 turns each 0.1 s step into 1 s of clip, or two and a half passes. Four steps cover
    // 4 s, ten passes with one call each. The engine is stepped directly because the harness keeps
    // to its fixed 1/60 s.
    a.speed = 10.0f;
    for (int i = 0; i < 4; ++i)
        harness().engine().step(0.1f); // 1 s of clip time each
    EXPECT_EQ(b.count("Step"), 10);
}

TEST_F(AnimatorTest, GameTimeDrivesTheAnimatorPausedFrozenAndDoubled) {
    const std::string path = writeController("fireball", fireballController());
    struct Case {
        float timeScale;
        float expectedSeconds; ///< clip time after 30 frames (0.5 s of real time)
        int expectedCalls;     ///< of the event at 0.2 s (and 0.6 s) of the loop
    };
    // At double speed 30 frames give 1.0 s of clip, which reaches the events at 0.2, 0.6 and 1.0
    // s, the last one included. State time keeps counting across passes: 1.0 s is expected
    // although the loop is 0.4 s long.
    const Case cases[] = {{0.0f, 0.0f, 0}, {1.0f, 0.5f, 1}, {2.0f, 1.0f, 3}};
    for (const Case& c : cases) {
        GameObject& ball = animated(path);
        // Needed although play() enters Fly directly: with PLAY false, the transition back to Idle
        // would be taken on the next step.
        animator(ball).setBool("PLAY", true);
        animator(ball).play("Fly");
        setTimeScale(c.timeScale);
        step(30);
        EXPECT_NEAR(animator(ball).stateTime(), c.expectedSeconds, 1e-4) << c.timeScale;
        EXPECT_EQ(blast(ball).count("Step"), c.expectedCalls) << c.timeScale;
        if (c.timeScale == 0.0f) {
            EXPECT_EQ(shown(ball), flyFrame(0)) << "a paused game shows the same picture";
        }
        // The scale belongs to the engine's time and not to the ball, so it is put back before the
        // next case creates a new one.
        setTimeScale(1.0f);
        ball.destroy();
        step();
    }
}

// Speed stops clip time, not the checking of conditions. The 60 held frames would carry a running
// clip past the event at 0.2 s, so zero calls shows that time really stood still.
TEST_F(AnimatorTest, SpeedZeroHoldsThePoseButStillTakesTransitions) {
    GameObject& ball = animated(writeController("fireball", fireballController()));
    Animator& a = animator(ball);
    a.setBool("PLAY", true);
    a.play("Fly");
    // 7 frames are about 0.117 s, inside the second picture's span from 0.1 to 0.2 s.
    step(7); // frame 1 of the flight
    ASSERT_EQ(shown(ball), flyFrame(1));
    const std::string pose = shown(ball);
    a.speed = 0.0f;
    step(60);
    EXPECT_EQ(shown(ball), pose);
    EXPECT_EQ(blast(ball).count("Step"), 0);
    a.setBool("PLAY", false);
    step();
    EXPECT_EQ(a.currentStateName(), "Idle");
}

// Clip time is real time multiplied by all three factors. With component 0.5, state 2.0 and
// parameter 3.0, half a second gives 0.5 x 2 x 3 x 0.5 = 1.5 s.
TEST_F(AnimatorTest, PlaybackSpeedMultipliesFromTheComponentTheStateAndItsParameter) {
    // The state has a length but no pictures, and 10 s keeps every case within one pass. No
    // default state is named; the only state starts by itself.
    const std::string path = writeController(
        "walker", {{"parameters", {{{"name", "ANIM_SPEED"}, {"type", "float"}, {"default", 1.0}}}},
                   {"states",
                    {{{"name", "Walk"},
                      {"length", 10.0},
                      {"speed", 2.0},
                      {"speedParameter", "ANIM_SPEED"}}}}});
    struct Case {
        float component;
        float parameter;
        float expectedSeconds; ///< of clip after 0.5 s
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 0.5f}, {0.5f, 3.0f, 1.5f}, {1.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        GameObject& walker = animated(path, "Walker");
        animator(walker).speed = c.component;
        animator(walker).setFloat("ANIM_SPEED", c.parameter);
        step(30);
        EXPECT_NEAR(animator(walker).stateTime(), c.expectedSeconds, 1e-4)
            << c.component << " x " << c.parameter;
        walker.destroy();
        step();
    }
}

TEST_F(AnimatorTest, AnAnimatorOnUnscaledTimePlaysWhileTheGameIsPaused) {
    GameObject& ball = animated(writeController("fireball", fireballController()));
    Animator& a = animator(ball);
    // With this set, 30 frames still add 0.5 s of clip at time scale 0, where the scaled animator
    // in the test above stays at 0.
    a.unscaledTime = true;
    a.setBool("PLAY", true);
    a.play("Fly");
    setTimeScale(0.0f);
    step(30);
    EXPECT_NEAR(a.stateTime(), 0.5f, 1e-4);
}

TEST_F(AnimatorTest, PlayEntersAStateByNameFromItsFirstFrame) {
    GameObject& ball = animated(writeController("fireball", fireballController()));
    Animator& a = animator(ball);
    a.setBool("PLAY", true);
    step(10);
    ASSERT_EQ(a.currentStateName(), "Fly");
    a.play("Fly");
    // Compared exactly and without a step in between: play() resets the time and the picture
    // itself.
    EXPECT_EQ(a.stateTime(), 0.0f) << "playing the current state starts it again";
    EXPECT_EQ(shown(ball), flyFrame(0));
    // Fly has no transition to Hot. No step follows, because heat is 0 and Hot would go back to
    // Idle on the next frame.
    a.play("Hot");
    EXPECT_EQ(a.currentStateName(), "Hot") << "any state, whatever its transitions";

    // An unknown state, an unknown parameter and a setter of the wrong type each log a message and
    // leave the animator as it was.
    LogCapture log;
    a.play("Sleep");
    a.setBool("NoSuchFlag", true);
    a.setInteger("PLAY", 3); // PLAY is a bool
    EXPECT_EQ(a.currentStateName(), "Hot") << "an unknown state is ignored";
    EXPECT_TRUE(log.contains("has no state \"Sleep\""));
    EXPECT_TRUE(log.contains("has no parameter \"NoSuchFlag\""));
    EXPECT_TRUE(log.contains("parameter \"PLAY\" of animations/test/fireball.json is a bool"));
}

TEST_F(AnimatorTest, EventsFromTheSameClipPassedInOneFrameRunInOrderWithTheirArgument) {
    // The file lists the later event first. Normalized time 0.5 of a 1 s clip is 0.5 s, so one
    // step to 0.6 s passes both it and the event at 0.1 s.
    const std::string path =
        writeController("steps", {{"states",
                                   {{{"name", "Walk"},
                                     {"length", 1.0},
                                     {"events",
                                      {{{"normalizedTime", 0.5}, {"function", "Hit"}, {"int", 7}},
                                       {{"time", 0.1}, {"function", "Step"}}}}}}}});
    GameObject& walker = animated(path, "Walker");
    animator(walker).speed = 6.0f;
    harness().engine().step(0.1f); // 0.6 s of clip in one frame
    ASSERT_EQ(blast(walker).calls.size(), 2u);
    EXPECT_EQ(blast(walker).calls[0].function, "Step") << "in clip order, not file order";
    EXPECT_EQ(blast(walker).calls[1].function, "Hit");
    EXPECT_EQ(blast(walker).calls[1].arg, 7);
}

// Each text has one mistake, and the message must point at the exact place in the JSON. The object
// stays usable with an empty state name.
TEST_F(AnimatorTest, ABrokenControllerIsReportedWithItsFilePointerAndReason) {
    // A valid state, so that the unknown parameter type is the only mistake in the case that uses
    // it.
    const json okState = {{"name", "A"}, {"frames", {flyFrame(0)}}};
    struct Case {
        const char* what;
        std::string text;
        std::string expected; ///< "pointer: reason" after the file name
    };
    const Case cases[] = {
        {"no states", json{{"states", json::array()}}.dump(),
         "/states: a controller needs at least one state"},
        {"misspelt key", json{{"states", {{{"name", "A"}, {"frame", {flyFrame(0)}}}}}}.dump(),
         "/states/0/frame: unknown key \"frame\""},
        {"transition to nowhere",
         json{{"states", {{{"name", "A"}, {"transitions", {{{"to", "Nowhere"}}}}}}}}.dump(),
         "/states/0/transitions/0/to: no state is named \"Nowhere\""},
        {"bool compared by size",
         json{{"parameters", {{{"name", "PLAY"}, {"type", "bool"}}}},
              {"states",
               {{{"name", "A"},
                 {"transitions",
                  {{{"to", "A"},
                    {"conditions", {{{"parameter", "PLAY"}, {"op", ">"}, {"value", true}}}}}}}}}}}
             .dump(),
         "/states/0/transitions/0/conditions/0/op: \">\" cannot compare a bool"},
        {"unknown parameter type",
         json{{"parameters", {{{"name", "n"}, {"type", "double"}}}}, {"states", {okState}}}.dump(),
         "/parameters/0/type: unknown parameter type \"double\""},
        {"event past the last frame",
         json{{"states",
               {{{"name", "A"},
                 {"frames", {flyFrame(0)}},
                 {"events", {{{"frame", 4}, {"function", "makeDamage"}}}}}}}}
             .dump(),
         "/states/0/events/0/frame: expected a frame number from 0 to 0"},
        {"missing picture",
         json{{"states", {{{"name", "A"}, {"frames", {"art/shots/nothing.svg"}}}}}}.dump(),
         "/states/0/frames/0: picture \"art/shots/nothing.svg\" is not a file"},
        {"not JSON", "{\"states\": [", ": not valid JSON: "},
    };
    // All files are written before the first object starts the engine. The counter starts again
    // for the second loop so that both build the same names, bad0 to bad7.
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = "animations/test/bad" + std::to_string(n++) + ".json";
        writeFile(path, c.text);
    }
    n = 0;
    for (const Case& c : cases) {
        const std::string path = "animations/test/bad" + std::to_string(n++) + ".json";
        // A new capture for each case, made before the object because the controller is loaded and
        // reported while the object is being set up. A message from an earlier case cannot satisfy
        // this one.
        LogCapture log;
        GameObject& o = animated(path, "Broken");
        // The second form allows a colon between file name and pointer; the case that is not JSON
        // brings its own colon and matches the first.
        EXPECT_TRUE(log.contains(path + c.expected) || log.contains(path + ": " + c.expected))
            << c.what << "\n"
            << log.text();
        EXPECT_TRUE(log.contains("Broken (Animator)")) << c.what;
        EXPECT_EQ(animator(o).currentStateName(), "") << c.what;
        step(); // the game goes on
    }
}

TEST_F(AnimatorTest, AMissingControllerFileNamesItsPath) {
    LogCapture log;
    // The path is given without an extension, yet the message must name the file with .json.
    GameObject& o = animated("animations/test/absent");
    EXPECT_TRUE(log.contains("animations/test/absent.json")) << log.text();
    animator(o).setBool("PLAY", true); // quietly nothing
    step();
    EXPECT_EQ(animator(o).currentStateName(), "");
}

// Uses no helper, since the order of adding is the point here. The empty log also proves that
// setBool() had loaded the controller: otherwise PLAY would be reported as unknown.
TEST_F(AnimatorTest, AnObjectPutTogetherInCodeInAnyOrderIsAnimated) {
    const std::string path = writeController("fireball", fireballController());
    LogCapture log;
    GameObject* o = scene().createObject("Late");
    auto* a = o->add<Animator>(); // no controller yet, no sprite yet
    a->controller = path;         // picked up at the next use
    o->add<SpriteRenderer>();     // found at the next picture
    a->setBool("PLAY", true);
    // The first step enters Fly and six more make 0.1 s, where the second picture begins.
    step(7);
    EXPECT_EQ(a->currentStateName(), "Fly");
    EXPECT_EQ(o->get<SpriteRenderer>()->sprite, flyFrame(1));
    EXPECT_EQ(log.text(), "") << "nothing to report";
}

// Needs no engine or temporary folder, so it is a plain test that parses the game's own files.
TEST(AnimatorContentTest, EveryControllerOfTheGameLoads) {
    const std::filesystem::path root = GATEHOLD_CONTENT_DIR;
    Resources resources(root);
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root / "animations")) {
        if (e.path().extension() != ".json")
            continue;
        // Relative to the content root and with forward slashes on every platform, the form in
        // which resource paths are written.
        const std::string path = std::filesystem::relative(e.path(), root).generic_string();
        ++files;
        // The inner catch reports the parser's own message, which the macro may not show, and
        // throws again so that the macro fails and adds the path. The loop then goes on to the
        // next file.
        EXPECT_NO_THROW({
            try {
                AnimatorController::parse(json::parse(resources.loadText(path)), path, &resources);
            } catch (const std::exception& ex) {
                ADD_FAILURE() << ex.what();
                throw;
            }
        }) << path;
    }
    // Without this, a folder with no controllers in it would pass.
    EXPECT_GT(files, 0);
}

} // namespace
} // namespace enginetest
