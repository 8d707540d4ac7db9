/*
 * Checks tweens by starting them on scene objects, running frames and comparing the animated value
 * with the one worked out for that moment. A Tween call starts a sequence, chained calls add
 * steps, loops, easing or an on-complete call, and the returned handle can query, kill or complete
 * it. The animation system advances the active sequences each frame, in game time or real time.
 * Several tests remove the object or component during a tween to pin down how the sequence ends.
 * The easing curves are tested on their own, without a scene.
 */
#include "engine/animation/Tween.h"
#include "AnimationFixture.h"
#include "engine/animation/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

using namespace engine;

namespace enginetest {
namespace {

// Tolerance for values read in mid-tween, where many small frame times have been added up.
constexpr float kNear = 1e-3f;

class TweenTest : public AnimationFixture {
protected:
    GameObject& object(const std::string& name = "Button_Play") {
        return *scene().createObject(name);
    }
    /// Runs frames of the fixed step for `seconds` of real time.
    void play(float seconds) { step(static_cast<int>(std::lround(seconds * 60.0f))); }

    /// A value from 0 to 1 over 0.5 s, written into `value`.
    TweenSequence counter(GameObject& owner, float& value) {
        // Both lambdas refer to the caller's variable, so it has to outlive the sequence or the
        // sequence has to be ended first.
        value = 0.0f;
        return Tween::value(
            owner, [&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.5f);
    }
    /// An element with an Image inside a canvas.
    GameObject& uiImage(const std::string& name) {
        // Each call makes its own canvas. The element gets an Image and a UiRect but no
        // SpriteRenderer, so fades and moves have to find the interface components.
        GameObject* canvas = scene().createObject("Canvas");
        canvas->add<Canvas>();
        GameObject* o = scene().createObject(name, canvas);
        o->add<UiRect>()->size = {200, 80};
        o->add<Image>();
        return *o;
    }
    // Counts the sequences active in the whole engine, not those of one object, so a test that
    // expects 0 also notices leftovers.
    std::size_t running() { return harness().engine().animation().tweens().activeCount(); }
};

TEST_F(TweenTest, ThePlayButtonPulsesBackAndForthAfterItsDelay) {
    GameObject& button = object();
    button.transform.localScale = {1, 1, 1};
    Tween::scale(button, 0.6f, 0.5f).delay(1.0f).loopYoyo();

    struct Point {
        float at; ///< seconds since the start
        float scale;
    };
    // The delay is spent once, before the first pass. At 9.0 s the pulse has run 8 s, or 16 passes
    // of 0.5 s, and an even number ends at 1.0; at 9.5 s it is 17 passes, which ends at 0.6.
    const Point points[] = {{0.5f, 1.0f}, {1.0f, 1.0f},  {1.25f, 0.8f}, {1.5f, 0.6f}, {1.75f, 0.8f},
                            {2.0f, 1.0f}, {2.25f, 0.8f}, {2.5f, 0.6f},  {9.0f, 1.0f}, {9.5f, 0.6f}};
    float now = 0.0f;
    for (const Point& p : points) {
        // Only the gap since the previous point is played. The gaps are multiples of 0.25 s, which
        // are whole numbers of frames, so no rounding error builds up.
        play(p.at - now);
        now = p.at;
        EXPECT_NEAR(button.transform.localScale.x, p.scale, kNear) << "at " << p.at << " s";
        EXPECT_NEAR(button.transform.localScale.y, p.scale, kNear) << "at " << p.at << " s";
        EXPECT_EQ(button.transform.localScale.z, 1.0f) << "the pulse keeps the depth scale";
    }
    EXPECT_EQ(running(), 1u) << "an endless pulse never ends";
}

TEST_F(TweenTest, LoopCountsEndTheSequenceWhereTheLastPassEnds) {
    struct Case {
        const char* what;
        int count;
        LoopType type;
        float seconds;   ///< checked after this long
        float expected;  ///< the value then
        bool stillGoing; ///< the sequence still runs then
        int passes;      ///< completedLoops then
    };
    // One pass takes 0.5 s. After 1.25 s of restarts two passes are complete and the third is
    // halfway, giving 0.5; after 0.75 s of yoyo the value is halfway back, also 0.5. The finished
    // cases are read 0.1 s past their end, so a frame more or less does not matter.
    const Case cases[] = {
        {"once, halfway", 1, LoopType::Restart, 0.25f, 0.5f, true, 0},
        {"once, done", 1, LoopType::Restart, 0.6f, 1.0f, false, 1},
        {"three restarts, in the third", 3, LoopType::Restart, 1.25f, 0.5f, true, 2},
        {"three restarts, done", 3, LoopType::Restart, 1.6f, 1.0f, false, 3},
        {"there and back, on the way back", 2, LoopType::Yoyo, 0.75f, 0.5f, true, 1},
        {"there and back, done at the start", 2, LoopType::Yoyo, 1.1f, 0.0f, false, 2},
        {"three yoyo passes, done at the end", 3, LoopType::Yoyo, 1.6f, 1.0f, false, 3},
        {"endless restarts", TweenSequence::kEndless, LoopType::Restart, 10.25f, 0.5f, true, 20},
    };
    for (const Case& c : cases) {
        GameObject& owner = object(c.what);
        float value = 0.0f;
        int completions = 0;
        TweenSequence seq =
            counter(owner, value).loops(c.count, c.type).onComplete([&] { ++completions; });
        play(c.seconds);
        EXPECT_NEAR(value, c.expected, kNear) << c.what;
        EXPECT_EQ(seq.isActive(), c.stillGoing) << c.what;
        EXPECT_EQ(seq.completedLoops(), c.passes) << c.what;
        EXPECT_EQ(completions, c.stillGoing ? 0 : 1) << c.what;
        // The finite cases still running have 0.25 s left, so 2 s more is enough to finish them.
        // For those already done it shows that the call is not repeated.
        play(2.0f);
        EXPECT_EQ(completions, c.count > 0 ? 1 : 0)
            << c.what << ": the on-complete call is made once, never for an endless loop";
        // The endless case is still active here. It is ended before the locals that its lambdas
        // refer to go out of scope.
        seq.kill();
        owner.destroy();
        step();
    }
}

TEST_F(TweenTest, ALongFrameOnAShortLoopLandsWhereTheTimeSays) {
    GameObject& owner = object();
    float value = 0.0f;
    TweenSequence seq = counter(owner, value).loops(5, LoopType::Yoyo);
    AnimationSystem& animation = harness().engine().animation();
    // Calling update() directly passes one long frame instead of many short ones. Both arguments
    // carry the same time, so the result does not depend on which clock the tween follows.
    animation.update(1.0f, 1.0f); // two passes in one go: back at the start
    EXPECT_NEAR(value, 0.0f, kNear);
    EXPECT_EQ(seq.completedLoops(), 2);
    // Three passes remain, 1.5 s in all. The surplus time must be dropped and not counted as
    // further passes.
    animation.update(60.0f, 60.0f); // far more than is left
    EXPECT_FALSE(seq.isActive());
    EXPECT_EQ(seq.completedLoops(), 5);
    EXPECT_FLOAT_EQ(value, 1.0f) << "five passes end at the far end";
}

TEST_F(TweenTest, GameTimeOrRealTimeAsEachTweenChose) {
    struct Case {
        float timeScale;
        bool unscaled;
        float expected; ///< scale after 0.5 s of real time, from 1 to 2 over 1 s
    };
    // A scaled tween advances by 0.5 s times the time scale: at 2.0 that is the full 1 s, so it
    // reaches 2.0. An unscaled one is halfway whatever the time scale, at 1.5.
    const Case cases[] = {
        {0.0f, false, 1.0f}, // paused: the game's tweens hold
        {0.0f, true, 1.5f},  // the menus pulse on while paused
        {2.0f, false, 2.0f}, // double speed
        {2.0f, true, 1.5f},  // the menus keep their pace
        {1.0f, false, 1.5f},
    };
    for (const Case& c : cases) {
        GameObject& o = object("Pulse");
        Tween::scale(o, 2.0f, 1.0f).unscaledTime(c.unscaled);
        setTimeScale(c.timeScale);
        play(0.5f);
        EXPECT_NEAR(o.transform.localScale.x, c.expected, kNear)
            << "time scale " << c.timeScale << (c.unscaled ? " unscaled" : " scaled");
        // The time scale belongs to the engine and not to the tween, so it is put back before the
        // next case.
        setTimeScale(1.0f);
        o.destroy();
        step();
    }
}

TEST_F(TweenTest, ATweenOfADestroyedObjectStopsWithoutTouchingIt) {
    GameObject& owner = object("Popup");
    // The handle can still be asked whether the object exists after it is gone, which the plain
    // reference cannot.
    Handle<GameObject> alive(&owner);
    float value = 0.0f;
    int writesWhenGone = 0;
    bool completed = false;
    TweenSequence seq = Tween::value(
                            owner, [] { return 0.0f; },
                            [&](float v) {
                                value = v;
                                // The bool adds 1 for each write made after the object is gone, so
                                // any late write shows up in the count.
                                writesWhenGone += !alive.exists();
                            },
                            1.0f, 1.0f)
                            .onComplete([&] { completed = true; });
    // An endless loop does not finish by itself, so running() reaches 0 below only if the
    // destruction ended this sequence too.
    Tween::scale(owner, 3.0f, 1.0f).loopYoyo();
    play(0.25f);
    owner.destroy(); // removed at the end of the next frame
    step();
    EXPECT_FALSE(alive.exists());
    // Taken after the removal, since the frame that removes the object may still write a value.
    const float last = value;
    play(2.0f);
    EXPECT_EQ(writesWhenGone, 0);
    EXPECT_EQ(value, last);
    EXPECT_FALSE(completed) << "a destroyed object's tween ends without its on-complete call";
    EXPECT_FALSE(seq.isActive());
    EXPECT_EQ(running(), 0u);
    seq.complete(); // a stale handle is harmless
    seq.kill();
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, AFadeWhosePictureIsRemovedStopsSafely) {
    GameObject& o = object("Warning");
    auto* sprite = o.add<SpriteRenderer>();
    // The loop is endless so that the fade is certain to be running when its sprite is removed and
    // for the whole second after.
    Tween::fade(o, 0.0f, 1.0f).loopYoyo();
    play(0.2f);
    sprite->destroy();
    play(1.0f); // the fade finds its sprite gone and leaves everything alone
    EXPECT_EQ(o.get<SpriteRenderer>(), nullptr);
}

TEST_F(TweenTest, AnObjectDestroyedByItsOwnTweenIsLeftAlone) {
    GameObject& o = object("Flash");
    Handle<GameObject> alive(&o);
    int writes = 0;
    // The callback destroys the owner while its sequence is being updated. The sequence must then
    // neither write again nor go on to the scale step, as both would use an object that is gone.
    Tween::value(
        o, [] { return 0.0f; },
        [&](float) {
            ++writes;
            o.destroy(); // the first write removes the object
        },
        1.0f, 1.0f)
        .scaleTo(2.0f, 1.0f);
    play(1.0f);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(alive.exists());
}

TEST_F(TweenTest, KillStopsWhereItStandsAndCompleteLandsOnTheEnd) {
    GameObject& a = object("Killed");
    GameObject& b = object("Completed");
    GameObject& c = object("BackAndForth");
    int doneA = 0, doneB = 0, doneC = 0;
    TweenSequence ka = Tween::scale(a, 2.0f, 1.0f).onComplete([&] { ++doneA; });
    TweenSequence kb = Tween::scale(b, 2.0f, 1.0f).fadeTo(0.5f, 1.0f).onComplete([&] { ++doneB; });
    // The sprite is added after the chain with its fade step was built, so the fade has to look
    // for its picture later than that.
    b.add<SpriteRenderer>();
    TweenSequence kc =
        Tween::scale(c, 2.0f, 1.0f).loops(2, LoopType::Yoyo).onComplete([&] { ++doneC; });
    // Half of the first second: the scales stand at 1.5 and the fade of the second object has not
    // begun.
    play(0.5f);
    ka.kill();
    kb.complete();
    // Two yoyo passes end where they started, so completing lands on 1.0 and not on the target
    // 2.0.
    kc.complete();
    EXPECT_NEAR(a.transform.localScale.x, 1.5f, kNear);
    EXPECT_FLOAT_EQ(b.transform.localScale.x, 2.0f);
    EXPECT_NEAR(b.get<SpriteRenderer>()->color.opacity(), 0.5f, kNear)
        << "steps not yet played land too";
    EXPECT_FLOAT_EQ(c.transform.localScale.x, 1.0f) << "there and back ends at the start";
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    EXPECT_EQ(doneC, 1);
    play(2.0f);
    EXPECT_NEAR(a.transform.localScale.x, 1.5f, kNear) << "a killed tween stays killed";
    EXPECT_EQ(doneB, 1);
    kb.complete();
    EXPECT_EQ(doneB, 1) << "completing twice calls once";
}

TEST_F(TweenTest, TheBossWarningFadesInEasedThenOut) {
    GameObject& popup = uiImage("BossAlertPopup");
    Image* image = popup.get<Image>();
    image->color.setOpacity(0.0f);
    // The easing applies to the step before it and not to the one added later: at 2.5 s the fade
    // out is at a linear 0.5, while out-quint would already be near 0.03.
    Tween::fade(popup, 1.0f, 2.0f).ease(Ease::OutQuint).fadeTo(0.0f, 1.0f);

    struct Point {
        float at;
        float opacity;
    };
    // Out-quint at half time: 1 - 0.5^5.
    const Point points[] = {{1.0f, 0.96875f}, {2.0f, 1.0f}, {2.5f, 0.5f}, {3.05f, 0.0f}};
    float now = 0.0f;
    for (const Point& p : points) {
        play(p.at - now);
        now = p.at;
        EXPECT_NEAR(image->color.opacity(), p.opacity, kNear) << "at " << p.at << " s";
    }
    EXPECT_EQ(running(), 0u);
}

TEST_F(TweenTest, AFadeReachesTheSpriteAndReportsAnObjectWithNoPicture) {
    GameObject& enemy = object("Enemy");
    enemy.add<SpriteRenderer>();
    Tween::fade(enemy, 0.25f, 0.5f);
    GameObject& bare = object("Bare");
    // Capture starts before the tween is made, so the report is caught whether it comes at
    // creation or on the first frame.
    LogCapture log;
    Tween::fade(bare, 0.0f, 0.5f);
    play(0.6f);
    EXPECT_NEAR(enemy.get<SpriteRenderer>()->color.opacity(), 0.25f, kNear);
    EXPECT_TRUE(log.contains("Bare: a fade tween found nothing to fade")) << log.text();
}

TEST_F(TweenTest, MoveTakesWorldObjectsAndInterfaceElementsToTheirPoint) {
    GameObject& shot = object("Shot");
    shot.transform.localPosition = {1, 1, 5};
    Tween::move(shot, {3, -1}, 1.0f);
    GameObject& banner = uiImage("Banner");
    banner.get<UiRect>()->position = {0, -300};
    Tween::move(banner, {0, -80}, 0.5f).ease(Ease::OutBack);
    // The shot is halfway from (1, 1) to (3, -1), which is (2, 0). The banner has finished:
    // out-back overshoots on the way but must end exactly on its target.
    play(0.5f);
    EXPECT_NEAR(shot.transform.localPosition.x, 2.0f, kNear);
    EXPECT_NEAR(shot.transform.localPosition.y, 0.0f, kNear);
    EXPECT_EQ(shot.transform.localPosition.z, 5.0f);
    EXPECT_FLOAT_EQ(banner.get<UiRect>()->position.y, -80.0f);
    EXPECT_EQ(banner.transform.localPosition, (Vec3{0, 0, 0})) << "an element moves its rect";
}

TEST_F(TweenTest, AYoyoPlaysItsStepsBackwardsInReverseOrder) {
    GameObject& o = object("Icon");
    o.add<SpriteRenderer>();
    // One pass lasts 1 + 0.5 + 1 = 2.5 s. Going back, the fade runs from 2.5 to 3.5 s, the wait to
    // 4.0 s and the scale to 5.0 s, so at 4.5 s the scale is halfway, at 1.5.
    Tween::scale(o, 2.0f, 1.0f).wait(0.5f).fadeTo(0.0f, 1.0f).loops(2, LoopType::Yoyo);
    play(2.5f); // forwards done: scaled, faded
    EXPECT_NEAR(o.transform.localScale.x, 2.0f, kNear);
    EXPECT_NEAR(o.get<SpriteRenderer>()->color.opacity(), 0.0f, kNear);
    play(1.0f); // the fade comes back first
    EXPECT_NEAR(o.get<SpriteRenderer>()->color.opacity(), 1.0f, kNear);
    EXPECT_NEAR(o.transform.localScale.x, 2.0f, kNear);
    play(1.0f); // the wait, then half of the scale
    EXPECT_NEAR(o.transform.localScale.x, 1.5f, kNear);
    play(0.6f);
    EXPECT_FLOAT_EQ(o.transform.localScale.x, 1.0f);
}

TEST_F(TweenTest, TweensStartedWhenAnotherEndsBeginOnTheNextFrame) {
    GameObject& o = object("Chain");
    int second = 0;
    Tween::scale(o, 2.0f, 0.5f).onComplete([&] {
        // Adds a sequence from inside another one's on-complete call, while the system is still
        // updating. It starts from the 2.0 just reached.
        Tween::scale(o, 1.0f, 0.5f).onComplete([&] { ++second; });
    });
    // The two halves need 1.0 s plus the frame on which the second begins; 1.1 s leaves a few
    // frames to spare.
    play(1.1f);
    EXPECT_EQ(second, 1);
    EXPECT_NEAR(o.transform.localScale.x, 1.0f, kNear);
}

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    const Ease all[] = {Ease::Linear,    Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,
                        Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic, Ease::InQuint,
                        Ease::OutQuint,  Ease::InOutQuint, Ease::InSine,     Ease::OutSine,
                        Ease::InOutSine, Ease::InBack,     Ease::OutBack,    Ease::InOutBack};
    for (Ease e : all) {
        // Compared exactly, without a tolerance: a small error at the end of a curve would leave a
        // finished tween beside its target.
        EXPECT_EQ(applyEase(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(applyEase(e, 1.0f), 1.0f) << static_cast<int>(e);
    }
    EXPECT_NEAR(applyEase(Ease::Linear, 0.3f), 0.3f, 1e-5f);
    EXPECT_NEAR(applyEase(Ease::InQuad, 0.5f), 0.25f, 1e-5f);
    EXPECT_NEAR(applyEase(Ease::OutQuint, 0.5f), 0.96875f, 1e-5f);
    EXPECT_GT(applyEase(Ease::OutBack, 0.8f), 1.0f) << "out-back overshoots before it settles";
}

} // namespace
} // namespace enginetest
