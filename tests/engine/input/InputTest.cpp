/*
 * Feeds hand-built SDL events and injected calls to an Input and checks the pointer, key and axis
 * state that results. Down and up flags last until the next beginFrame(), while held state and
 * position carry over, so tests call beginFrame() wherever a new frame should start. Mouse and
 * fingers share one primary pointer, and several keys can share one logical key or axis direction;
 * many cases here are about who owns that shared state. Helpers zero the event and fill in only
 * the fields the tests use.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// Only the scancode identifies the key; the keycode stays zero. A nonzero repeat marks the event
// as keyboard auto-repeat.
SDL_Event keyEvent(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// Coordinates are window pixels. A which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks an
// event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Coordinates are fractions from 0 to 1, as SDL reports touches, unlike the pixels of the mouse
// helpers. The default touch id only has to differ from SDL_MOUSE_TOUCHID.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The flags are independent: a press and release within one frame gives down and up together, with
// held false.
struct PointerState {
    bool down;
    bool up;
    bool held;
};

void expectPointer(const Input& input, PointerState expected) {
    EXPECT_EQ(input.pointerDown(), expected.down);
    EXPECT_EQ(input.pointerUp(), expected.up);
    EXPECT_EQ(input.pointerHeld(), expected.held);
}

} // namespace

TEST(Input, PointerFlagsHoldForTheFrameOfTheChangeOnly) {
    struct Frame {
        const char* what;
        std::function<void(Input&)> act;
        PointerState expected;
        ScreenPoint position;
    };
    // One Input goes through all the rows in order, so each row starts from the state the last one
    // left. "hold" relies on "press", and "after" still expects the position of the release.
    const std::vector<Frame> frames = {
        {"idle", [](Input&) {}, {false, false, false}, {0, 0}},
        {"press", [](Input& in) { in.injectPointerDown(10, 20); }, {true, false, true}, {10, 20}},
        {"hold", [](Input&) {}, {false, false, true}, {10, 20}},
        {"drag", [](Input& in) { in.injectPointerMove(30, 40); }, {false, false, true}, {30, 40}},
        {"release", [](Input& in) { in.injectPointerUp(50, 60); }, {false, true, false}, {50, 60}},
        {"after", [](Input&) {}, {false, false, false}, {50, 60}},
        {"tap within one frame",
         [](Input& in) {
             in.injectPointerDown(1, 2);
             in.injectPointerUp(3, 4);
         },
         {true, true, false},
         {3, 4}},
        {"hover", [](Input& in) { in.injectPointerMove(7, 8); }, {false, false, false}, {7, 8}},
    };
    Input input;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        // Has to come before the action, or it would clear the flags that the row is about to
        // check.
        input.beginFrame();
        f.act(input);
        expectPointer(input, f.expected);
        EXPECT_EQ(input.pointerPosition(), f.position);
    }
}

TEST(Input, MouseAndTouchDriveTheOnePointer) {
    Input input;
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
    expectPointer(input, {true, false, true});
    EXPECT_EQ(input.pointerPosition(), (ScreenPoint{100, 200}));
    input.beginFrame();
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 110, 210));
    expectPointer(input, {false, true, false});

    input.beginFrame();
    // With no mapping set, fractions are scaled to the 1280x720 view: 0.5 * 1280 = 640 and 0.25 *
    // 720 = 180.
    input.handleEvent(finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f));
    expectPointer(input, {true, false, true});
    EXPECT_EQ(input.pointerPosition(), (ScreenPoint{640, 180}));
    input.handleEvent(finger(SDL_FINGERMOTION, 5, 1.0f, 1.0f));
    EXPECT_EQ(input.pointerPosition(), (ScreenPoint{1280, 720}));
    input.beginFrame();
    // A lift carries a position as well, and the pointer moves there.
    input.handleEvent(finger(SDL_FINGERUP, 5, 0.0f, 0.0f));
    expectPointer(input, {false, true, false});
    EXPECT_EQ(input.pointerPosition(), (ScreenPoint{0, 0}));
}

TEST(Input, TouchAndMouseCoordinatesGoThroughTheMappingsSet) {
    Input input;
    // A 1920x1200 window showing the 1280x720 view letterboxed: 1.5 px per logical px and
    // 60 px bars above and below, with touches normalised to the whole window.
    input.setTouchMapping([](float nx, float ny) {
        return ScreenPoint{nx * 1920.0f / 1.5f, (ny * 1200.0f - 60.0f) / 1.5f};
    });
    input.setMouseMapping([](float x, float y) {
        return ScreenPoint{x / 1.5f, (y - 60.0f) / 1.5f};
    });
    // The middle of the window is the middle of the view: 0.5 * 1920 / 1.5 = 640 and (0.5 * 1200 -
    // 60) / 1.5 = 360.
    input.handleEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    EXPECT_EQ(input.pointerPosition(), (ScreenPoint{640, 360}));
    // The finger is lifted first so that the mouse can move the pointer. Pixel (960, 60) is just
    // below the top bar and maps to (640, 0).
    input.handleEvent(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    input.handleEvent(mouseMotion(960, 60));
    EXPECT_EQ(input.pointerPosition(), (ScreenPoint{640, 0}));
}

TEST(Input, EventsThatSdlSynthesisesFromTheOtherDeviceAreIgnored) {
    Input input;
    // SDL can report one touch as a mouse event too, and one click as a touch. Taking both would
    // count a single press twice, so events with these marker ids must change neither flags nor
    // position.
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.handleEvent(mouseMotion(9, 9, SDL_TOUCH_MOUSEID));
    input.handleEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    expectPointer(input, {false, false, false});
    EXPECT_EQ(input.pointerPosition(), (ScreenPoint{0, 0}));
}

TEST(Input, OnlyTheFirstFingerAndTheLeftButtonDriveThePointer) {
    Input input;
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    expectPointer(input, {false, false, false});

    input.handleEvent(finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    // Clears the first finger's down flag, so a second press wrongly accepted below would show.
    input.beginFrame();
    input.handleEvent(finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
    input.handleEvent(finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
    input.handleEvent(finger(SDL_FINGERUP, 2, 0.8f, 0.8f));
    // The mouse button did not start this press, so its release must not end it. The pointer stays
    // where finger 1 put it: 0.1 * 1280 = 128 and 0.1 * 720 = 72.
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 5, 5));
    expectPointer(input, {false, false, true});
    EXPECT_EQ(input.pointerPosition(), (ScreenPoint{128, 72}));

    // Only the finger that owns the pointer releases it, leaving it at 0.2 of the view, (256,
    // 144).
    input.handleEvent(finger(SDL_FINGERUP, 1, 0.2f, 0.2f));
    expectPointer(input, {false, true, false});
    // With no finger down a stray touch motion does not move the pointer; the mouse does.
    input.handleEvent(finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f));
    EXPECT_EQ(input.pointerPosition(), (ScreenPoint{256, 144}));
    input.handleEvent(mouseMotion(3, 4));
    EXPECT_EQ(input.pointerPosition(), (ScreenPoint{3, 4}));
}

TEST(Input, KeysGoDownForOneFrameAndStayHeldUntilReleased) {
    Input input;
    input.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(input.keyDown(Key::Space));
    EXPECT_TRUE(input.keyHeld(Key::Space));
    EXPECT_FALSE(input.keyDown(Key::X));

    input.beginFrame();
    input.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1)); // auto-repeat
    EXPECT_FALSE(input.keyDown(Key::Space)) << "a repeat is not a new press";
    EXPECT_TRUE(input.keyHeld(Key::Space));

    input.beginFrame();
    input.handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(input.keyUp(Key::Space));
    EXPECT_FALSE(input.keyHeld(Key::Space));

    input.beginFrame();
    EXPECT_FALSE(input.keyUp(Key::Space));

    struct Case {
        SDL_Scancode code;
        Key key;
    };
    for (const Case& c :
         {Case{SDL_SCANCODE_X, Key::X}, Case{SDL_SCANCODE_Z, Key::Z},
          Case{SDL_SCANCODE_ESCAPE, Key::Back}, Case{SDL_SCANCODE_AC_BACK, Key::Back}}) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        // Clears the flags of the previous row; the two Back rows would otherwise see each
        // other's.
        input.beginFrame();
        input.handleEvent(keyEvent(SDL_KEYDOWN, c.code));
        EXPECT_TRUE(input.keyDown(c.key));
        // Pressed and released in the same frame, so the key has both flags and is no longer held.
        input.handleEvent(keyEvent(SDL_KEYUP, c.code));
        EXPECT_TRUE(input.keyUp(c.key));
        EXPECT_FALSE(input.keyHeld(c.key));
    }
}

TEST(Input, EscapeAndThePhoneBackButtonAreOneBackKey) {
    Input input;
    // Back is held while either physical key is. The second press is therefore not a new down, and
    // releasing Escape gives no up; only the last release does.
    input.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    input.beginFrame();
    input.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    EXPECT_FALSE(input.keyDown(Key::Back)) << "Back was already held";
    input.handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    EXPECT_TRUE(input.keyHeld(Key::Back)) << "the back button still holds it";
    EXPECT_FALSE(input.keyUp(Key::Back));
    input.handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_AC_BACK));
    EXPECT_TRUE(input.keyUp(Key::Back));
    EXPECT_FALSE(input.keyHeld(Key::Back));
}

TEST(Input, AxesFollowTheHeldArrowAndLetterKeys) {
    struct Case {
        std::vector<SDL_Scancode> held;
        float horizontal;
        float vertical;
    };
    // Opposite directions cancel to 0, but two keys for the same direction do not add up: Left
    // with A is still -1. Arrows and letters mix freely, and up is positive.
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{SDL_SCANCODE_LEFT}, -1, 0},
        {{SDL_SCANCODE_A}, -1, 0},
        {{SDL_SCANCODE_RIGHT}, 1, 0},
        {{SDL_SCANCODE_D}, 1, 0},
        {{SDL_SCANCODE_UP}, 0, 1},
        {{SDL_SCANCODE_W}, 0, 1},
        {{SDL_SCANCODE_DOWN}, 0, -1},
        {{SDL_SCANCODE_S}, 0, -1},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0},
        {{SDL_SCANCODE_A, SDL_SCANCODE_RIGHT}, 0, 0},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_A}, -1, 0},
        {{SDL_SCANCODE_D, SDL_SCANCODE_W}, 1, 1},
        {{SDL_SCANCODE_W, SDL_SCANCODE_DOWN}, 0, 0},
        {{SDL_SCANCODE_SPACE, SDL_SCANCODE_Q}, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh Input for each row, so keys held in one row do not leak into the next.
        Input input;
        for (SDL_Scancode code : c.held)
            input.handleEvent(keyEvent(SDL_KEYDOWN, code));
        EXPECT_EQ(input.axis(Axis::Horizontal), c.horizontal);
        EXPECT_EQ(input.axis(Axis::Vertical), c.vertical);
        // Lookup by name must agree with the enum, and an unknown name such as "Jump" gives 0
        // instead of failing.
        EXPECT_EQ(input.axis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.axis("Vertical"), c.vertical);
        EXPECT_EQ(input.axis("Jump"), 0.0f);
    }
}

TEST(Input, ReleasingOneOfTwoKeysForADirectionKeepsTheAxis) {
    Input input;
    input.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_LEFT));
    input.handleEvent(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
    // A still holds the direction, so the axis must not drop to 0 until that key is released too.
    input.handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_LEFT));
    EXPECT_EQ(input.axis(Axis::Horizontal), -1.0f);
    input.handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_A));
    EXPECT_EQ(input.axis(Axis::Horizontal), 0.0f);
}

TEST(Input, InjectedKeysActLikeAKeyboardOfTheirOwn) {
    Input input;
    // Injected presses are tracked apart from the physical keys, so the SDL key-up for Right below
    // cannot release this one; only injectKeyUp() does.
    input.injectKeyDown(Key::Right);
    EXPECT_TRUE(input.keyDown(Key::Right));
    EXPECT_EQ(input.axis(Axis::Horizontal), 1.0f);
    input.handleEvent(keyEvent(SDL_KEYUP, SDL_SCANCODE_RIGHT)); // a real key that was not down
    EXPECT_TRUE(input.keyHeld(Key::Right));
    input.beginFrame();
    input.injectKeyDown(Key::Back);
    input.injectKeyUp(Key::Right);
    EXPECT_TRUE(input.keyDown(Key::Back));
    EXPECT_TRUE(input.keyUp(Key::Right));
    EXPECT_EQ(input.axis(Axis::Horizontal), 0.0f);
    // Releasing a key that is not down must not raise an up flag.
    input.injectKeyUp(Key::Z); // never pressed
    EXPECT_FALSE(input.keyUp(Key::Z));
}

TEST(Input, LosingFocusReleasesEverythingHeld) {
    Input input;
    input.injectKeyDown(Key::Left);
    input.handleEvent(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
    // Clears the down flags, so that only the effect of losing focus is seen below.
    input.beginFrame();
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Injected keys are released along with the finger, and each release is reported as an
    // ordinary up in this frame, so code waiting for one still gets it.
    input.handleEvent(focus);
    EXPECT_TRUE(input.keyUp(Key::Left));
    EXPECT_FALSE(input.keyHeld(Key::Left));
    EXPECT_EQ(input.axis(Axis::Horizontal), 0.0f);
    expectPointer(input, {false, true, false});
    // The finger's late lift does not release the pointer a second time.
    input.beginFrame();
    input.handleEvent(finger(SDL_FINGERUP, 4, 0.5f, 0.5f));
    expectPointer(input, {false, false, false});
}
