// Several fingers on the user interface at once: each finger hit-tests, hovers, presses,
// clicks and drags on its own, and its events carry its pointer id.

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

/// Writes down "Object:Hook#pointer" for presses, releases, clicks, enters and exits (it
/// takes no drags, so a moving finger stays a press of its control).
class FingerLog : public Component {
public:
    // Points at the fixture's log and does not own it; while it is null, events are dropped
    // silently.
    Log* log = nullptr;
    void note(const char* hook, const PointerEvent& e) {
        if (log)
            log->push_back(gameObject().name + ":" + hook + "#" + std::to_string(e.pointerId));
    }
    void OnPointerDown(const PointerEvent& e) override { note("Down", e); }
    void OnPointerUp(const PointerEvent& e) override { note("Up", e); }
    void OnPointerEnter(const PointerEvent& e) override { note("Enter", e); }
    void OnPointerExit(const PointerEvent& e) override { note("Exit", e); }
    void OnPointerClick(const PointerEvent& e) override { note("Click", e); }
};

// The stage's thumb controls: "right" at the bottom left, "jump" at the bottom right.
constexpr Vec2 kRight{160, 640};
constexpr Vec2 kJump{1120, 640};
// Outside both thumb controls, which reach from y 580 to 700, so a finger here touches open play
// field.
constexpr Vec2 kField{640, 300};

class MultiTouchTest : public enginetest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        TypeRegistry::instance().add<FingerLog>("FingerLog");
    }
    // Shared by the controls of a test, so it records the order of events across controls and
    // fingers; tests clear it to look at one step at a time.
    Log log;
    // Filled by the buttons' onClick, apart from the Click hook in the log, so a test can see that
    // both report a click.
    std::vector<std::string> clicked;

    /// A 160 x 120 button with an image that logs its pointer events.
    Button* control(const std::string& name, Vec2 center) {
        GameObject* o = element(name, center, {160, 120});
        o->add<Image>();
        auto* b = o->add<Button>();
        // The name is captured by value because the parameter is a reference that may be gone by
        // the time the button is clicked.
        b->onClick.add([this, name] { clicked.push_back(name); });
        o->add<FingerLog>()->log = &log;
        return b;
    }
    UiSystem& ui() { return h.engine().ui(); }
};

TEST_F(MultiTouchTest, AThumbHoldsRightWhileTheOtherTapsJump) {
    Button* right = control("Right", kRight);
    Button* jump = control("Jump", kJump);
    h.step();

    h.touchDown(1, kRight);
    h.step();
    EXPECT_EQ(log, (Log{"Right:Enter#1", "Right:Down#1"}));
    h.step(30); // held half a second: nothing new
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(right->isPressed());

    log.clear();
    h.touchDown(2, kJump);
    h.step();
    EXPECT_EQ(log, (Log{"Jump:Enter#2", "Jump:Down#2"}));
    EXPECT_TRUE(right->isPressed() && jump->isPressed()) << "both held at once";
    EXPECT_EQ(ui().pressedObject(1), &right->gameObject());
    EXPECT_EQ(ui().pressedObject(2), &jump->gameObject());

    log.clear();
    h.touchUp(2);
    h.step();
    // A lifted finger no longer points at anything, so Exit follows the click without a move; the
    // mouse pointer, by contrast, gets no Exit after its tap.
    EXPECT_EQ(log, (Log{"Jump:Up#2", "Jump:Click#2", "Jump:Exit#2"}));
    EXPECT_EQ(clicked, (std::vector<std::string>{"Jump"}));
    EXPECT_TRUE(right->isPressed()) << "lifting the other finger leaves right held";
    EXPECT_FALSE(jump->isPressed());

    log.clear();
    h.touchUp(1);
    h.step();
    EXPECT_EQ(log, (Log{"Right:Up#1", "Right:Click#1", "Right:Exit#1"}));
    EXPECT_FALSE(right->isPressed());
    EXPECT_EQ(ui().pressedObject(1), nullptr);
}

TEST_F(MultiTouchTest, TwoFingersPressAndLiftTogether) {
    control("Right", kRight);
    control("Jump", kJump);
    h.step();

    struct Case {
        const char* what;
        int holdFrames; ///< frames between down and up; 0 is a tap within one frame
    };
    for (const Case& c : {Case{"held", 10}, Case{"tapped in one frame", 0}}) {
        SCOPED_TRACE(c.what);
        log.clear();
        clicked.clear();
        h.touchDown(1, kRight);
        h.touchDown(2, kJump);
        // With 0 held frames no step separates the touches, so both downs and both ups reach the
        // interface in the same frame and the whole press must still be reported.
        if (c.holdFrames > 0)
            h.step(c.holdFrames);
        h.touchUp(1);
        h.touchUp(2);
        h.step();
        h.step();
        // Two controls with five hooks each make ten entries. Together with the count of one per
        // entry below, this rules out duplicates, strays and wrong pointer ids, while leaving open
        // how the two fingers' events interleave.
        EXPECT_EQ(log.size(), 10u);
        for (const char* name : {"Right", "Jump"})
            for (const char* hook : {"Enter", "Down", "Up", "Click", "Exit"}) {
                const std::string id = std::string(name) == "Right" ? "#1" : "#2";
                EXPECT_EQ(std::count(log.begin(), log.end(), std::string(name) + ":" + hook + id),
                          1)
                    << name << " " << hook;
            }
        EXPECT_EQ(clicked.size(), 2u);
    }
}

TEST_F(MultiTouchTest, AFingerSlidingFromOneControlOntoAnotherExitsThenEnters) {
    control("Left", kRight);
    // The controls span x 80 to 240 and 280 to 440. The finger jumps the 40 px gap in one move, so
    // no frame finds it between them.
    control("Right", {kRight.x + 200, kRight.y});
    h.step();

    h.touchDown(1, kRight);
    h.step();
    log.clear();
    h.touchMove(1, {kRight.x + 200, kRight.y});
    h.step();
    // Hover follows the finger but the press does not: Right gets no Down, and Left no Up, while
    // the finger stays on the screen.
    EXPECT_EQ(log, (Log{"Left:Exit#1", "Right:Enter#1"}));
    EXPECT_EQ(ui().hoveredObject(1), scene().find("Canvas/Right"));

    log.clear();
    h.touchMove(1, kRight);
    h.step();
    EXPECT_EQ(log, (Log{"Right:Exit#1", "Left:Enter#1"})) << "and back again";

    log.clear();
    h.touchMove(1, {kRight.x + 200, kRight.y});
    h.step();
    h.touchUp(1);
    h.step();
    // The up goes to the control that took the press; no click, the finger left it.
    EXPECT_EQ(log, (Log{"Left:Exit#1", "Right:Enter#1", "Left:Up#1", "Right:Exit#1"}));
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(ui().hoveredObject(1), nullptr);
}

TEST_F(MultiTouchTest, TheMouseStaysOnePointerBesideTheFingers) {
    control("Right", kRight);
    control("Jump", kJump);
    h.step();

    // The harness's tap is the mouse's pointer, id 0, and it keeps hovering after it.
    h.tapScreen(kJump);
    // tapScreen runs its own frames, so the log is ready without a step. With no Exit the mouse
    // still counts as over Jump, which the next checks rely on.
    EXPECT_EQ(log, (Log{"Jump:Enter#0", "Jump:Down#0", "Jump:Up#0", "Jump:Click#0"}));
    EXPECT_EQ(ui().hoveredObject(), scene().find("Canvas/Jump"));

    // A finger on another control while the mouse hovers: neither disturbs the other.
    log.clear();
    h.touchDown(1, kRight);
    h.step();
    h.touchUp(1);
    h.step();
    // No entry ends in #0: the finger's events neither make the mouse leave Jump nor enter it
    // again.
    EXPECT_EQ(
        log, (Log{"Right:Enter#1", "Right:Down#1", "Right:Up#1", "Right:Click#1", "Right:Exit#1"}));
    EXPECT_EQ(ui().hoveredObject(0), scene().find("Canvas/Jump"));
}

TEST_F(MultiTouchTest, EachFingerDragsOnItsOwn) {
    load(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Volume", "components": [
          {"type": "UiRect", "size": [400, 32]},
          {"type": "Image"},
          {"type": "Slider", "value": 0.5}]}]}
    ])");
    control("Jump", kJump);
    h.step();
    auto* slider = scene().find("Canvas/Volume")->get<Slider>();

    h.touchDown(1, {640, 360});
    h.step();
    h.touchDown(2, kJump);
    // The moves are spread over five frames and end at x 740. The 400 px slider starts at x 440,
    // so its value becomes (740 - 440) / 400 = 0.75.
    for (int i = 1; i <= 5; ++i) {
        h.touchMove(1, {640.0f + 20.0f * float(i), 360});
        h.step();
    }
    // Dragging is tracked per pointer: finger 2 is down during these frames but does not move, so
    // its press can still end as a click.
    EXPECT_TRUE(ui().dragging(1));
    EXPECT_FALSE(ui().dragging(2));
    h.touchUp(2);
    h.step();
    EXPECT_EQ(clicked, (std::vector<std::string>{"Jump"})) << "the still finger still clicks";
    h.touchUp(1);
    h.step();
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_FALSE(ui().dragging(1));
}

TEST_F(MultiTouchTest, ThePlayFieldAsksAboutThePrimaryFingerOrAnyOne) {
    control("Right", kRight);
    h.step();

    h.touchDown(1, kRight);
    h.touchDown(2, kField);
    h.step();
    EXPECT_TRUE(ui().pointerOverControl()) << "the first finger is the primary pointer";
    EXPECT_TRUE(ui().pointerOverControl(1));
    EXPECT_FALSE(ui().pointerOverControl(2));
    // An id that was never pressed gives false and not an error, so callers can ask without first
    // checking that the finger exists.
    EXPECT_FALSE(ui().pointerOverControl(7)) << "no such finger";
    EXPECT_EQ(ui().pressedObject(), scene().find("Canvas/Right"));

    h.touchUp(1);
    h.touchUp(2);
    h.step();
    h.step();
    EXPECT_FALSE(ui().pointerOverControl(1)) << "a lifted finger is over nothing";
}

TEST_F(MultiTouchTest, BothThumbControlsShowPressedTogether) {
    load(R"([
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Right", "components": [
          {"type": "UiRect", "anchor": [0, 1], "position": [160, -80], "size": [120, 120]},
          {"type": "Image", "sprite": "art/ui/button_next_normal.svg"},
          {"type": "Button", "pressedColor": [90, 90, 90, 255]}]},
        {"name": "Jump", "components": [
          {"type": "UiRect", "anchor": [1, 1], "position": [-160, -80], "size": [120, 120]},
          {"type": "Image", "sprite": "art/ui/button_next_normal.svg"},
          {"type": "Button", "pressedColor": [90, 90, 90, 255]}]},
        {"name": "Pause", "components": [
          {"type": "UiRect", "anchor": [0.5, 1], "position": [0, -80], "size": [120, 120]},
          {"type": "Image", "sprite": "art/ui/button_next_normal.svg"},
          {"type": "Button", "pressedColor": [90, 90, 90, 255]}]}]}
    ])");
    h.step();
    // The touch points come from the laid-out rectangles, so they follow the anchors and offsets
    // in the scene and need no constants of their own.
    const auto centre = [&](const char* path) {
        return scene().find(path)->get<UiRect>()->screenRect().center();
    };
    const Vec2 right = centre("Canvas/Right"), jump = centre("Canvas/Jump"),
               pause = centre("Canvas/Pause");
    // Adds the three channels into one brightness from 0 to 765. The pressed colour has 90 in each
    // channel, so a pressed button should read darker than the idle one.
    const auto shade = [](const enginetest::Picture& p, Vec2 at) {
        const SDL_Color c = p.at(int(at.x), int(at.y));
        return int(c.r) + int(c.g) + int(c.b);
    };

    auto idle = screenshot("idle.png");
    ASSERT_TRUE(idle->valid());
    h.touchDown(1, right);
    h.touchDown(2, jump);
    h.step();
    auto held = screenshot("both-held.png");
    ASSERT_TRUE(held->valid());
    EXPECT_LT(shade(*held, right), shade(*idle, right)) << "right shows pressed";
    EXPECT_LT(shade(*held, jump), shade(*idle, jump)) << "jump shows pressed";
    // Exact equality makes this the control sample: a change that darkened the whole screen would
    // satisfy the two checks above but fail here.
    EXPECT_EQ(shade(*held, pause), shade(*idle, pause)) << "the untouched button does not";
}

} // namespace
