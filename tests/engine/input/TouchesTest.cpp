// Every finger on the screen as a pointer of its own, beside the one primary pointer.

#include "engine/input/Input.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Always the left button. Passing SDL_TOUCH_MOUSEID as which imitates a mouse event that SDL made
// from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

/// "id:flags@x,y" for each listed pointer, flags d(own) u(p) h(eld).
std::vector<std::string> listed(const Input& in) {
    std::vector<std::string> out;
    // Keeps the order of touches(), so the comparisons in these tests check that order as well.
    for (const Touch& t : in.touches()) {
        // A pointer with no flag set, such as a hovering mouse, gives an empty part, as in
        // "0:@15,25".
        std::string flags =
            std::string(t.down ? "d" : "") + (t.up ? "u" : "") + (t.held ? "h" : "");
        // Drops the fraction of each coordinate, so the expected strings hold whole numbers.
        out.push_back(std::to_string(t.id) + ":" + flags + "@" + std::to_string(int(t.position.x)) +
                      "," + std::to_string(int(t.position.y)));
    }
    return out;
}

using List = std::vector<std::string>;

} // namespace

TEST(Touches, EachFingerHasItsOwnIdPositionAndFlags) {
    Input in;
    EXPECT_TRUE(in.touches().empty()) << "nothing is listed before any device is used";

    // SDL's finger ids are arbitrary numbers; ours are small, from 1.
    in.handleEvent(finger(SDL_FINGERDOWN, 9001, 0.1f, 0.9f));
    in.handleEvent(finger(SDL_FINGERDOWN, 77, 0.9f, 0.9f));
    EXPECT_EQ(listed(in), (List{"1:dh@128,648", "2:dh@1152,648"}));
    EXPECT_EQ(in.fingerCount(), 2);

    in.beginFrame();
    in.handleEvent(finger(SDL_FINGERMOTION, 77, 0.8f, 0.5f));
    EXPECT_EQ(listed(in), (List{"1:h@128,648", "2:h@1024,360"}));

    in.beginFrame();
    // Listed at the place of the lift, 0.75 * 1280 = 960, but no longer counted by fingerCount().
    in.handleEvent(finger(SDL_FINGERUP, 77, 0.75f, 0.5f));
    EXPECT_EQ(listed(in), (List{"1:h@128,648", "2:u@960,360"}))
        << "a lifted finger stays listed for the frame of its release";
    EXPECT_EQ(in.fingerCount(), 1);

    in.beginFrame();
    EXPECT_EQ(listed(in), (List{"1:h@128,648"}));
    // The next finger takes the smallest free id again.
    in.handleEvent(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    EXPECT_EQ(listed(in), (List{"1:h@128,648", "2:dh@640,360"}));
    // A finger that touches and leaves within one frame is both down and up.
    in.handleEvent(finger(SDL_FINGERDOWN, 6, 0.25f, 0.25f));
    // Ids 1 and 2 are still in use, so the short tap gets 3. It stays listed until the next
    // beginFrame() drops it.
    in.handleEvent(finger(SDL_FINGERUP, 6, 0.25f, 0.25f));
    EXPECT_EQ(listed(in).back(), "3:du@320,180");
    in.beginFrame();
    EXPECT_EQ(listed(in), (List{"1:h@128,648", "2:h@640,360"}));
}

TEST(Touches, ThePrimaryPointerStaysTheFirstFinger) {
    Input in;
    in.handleEvent(finger(SDL_FINGERDOWN, 40, 0.1f, 0.1f));
    // SDL's ids 40 and 41 become 1 and 2, and the primary pointer stays with the first.
    in.handleEvent(finger(SDL_FINGERDOWN, 41, 0.9f, 0.9f));
    EXPECT_TRUE(in.pointerDown());
    EXPECT_EQ(in.pointerPosition(), (ScreenPoint{128, 72}));
    EXPECT_EQ(in.primaryPointerId(), 1);

    in.beginFrame();
    in.handleEvent(finger(SDL_FINGERMOTION, 41, 0.5f, 0.5f));
    EXPECT_EQ(in.pointerPosition(), (ScreenPoint{128, 72})) << "the second finger is not it";
    in.handleEvent(finger(SDL_FINGERUP, 40, 0.2f, 0.2f));
    EXPECT_TRUE(in.pointerUp());
    EXPECT_EQ(in.primaryPointerId(), 1) << "still the lifted finger in its release frame";

    in.beginFrame();
    // Once the release frame is over the primary id falls back to the mouse, even though finger 2
    // is still down.
    EXPECT_EQ(in.primaryPointerId(), Input::kMouseId);
    EXPECT_FALSE(in.pointerHeld()) << "the second finger does not take over the pointer";
    // Stops the test here on null, because the next line dereferences the result.
    ASSERT_NE(in.touch(2), nullptr);
    EXPECT_TRUE(in.touch(2)->held);
}

TEST(Touches, TheMouseIsPointerZeroOnceUsedAndGoesAlongWithFingers) {
    Input in;
    in.handleEvent(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    EXPECT_EQ(in.touch(Input::kMouseId), nullptr) << "a phone has no mouse hovering anywhere";
    // The mouse is listed before the finger although it was used later.
    in.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    EXPECT_EQ(listed(in), (List{"0:dh@10,20", "1:dh@640,360"}));
    // The finger went down in this same frame, so pointerDown() alone proves nothing. Only the
    // flag together with the mouse's position would mean that the mouse had taken over.
    EXPECT_FALSE(in.pointerDown() && in.pointerPosition() == (ScreenPoint{10, 20}))
        << "the finger keeps the primary pointer";

    in.beginFrame();
    in.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 15, 25));
    EXPECT_EQ(listed(in), (List{"0:u@15,25", "1:h@640,360"}));
    in.beginFrame();
    EXPECT_EQ(listed(in), (List{"0:@15,25", "1:h@640,360"})) << "the mouse stays, hovering";

    // SDL's mouse events made from touches are not a second pointer.
    in.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));
    in.handleEvent(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    EXPECT_EQ(listed(in), (List{"0:@15,25", "1:h@640,360"}));
}

TEST(Touches, FingersGoThroughTheTouchMapping) {
    Input in;
    // The mapping replaces the default scaling altogether: 0.5 gives 0.5 * 100 = 50 across and 0.5
    // * 10 = 5 down.
    in.setTouchMapping([](float nx, float ny) { return ScreenPoint{nx * 100.0f, ny * 10.0f}; });
    in.handleEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    in.handleEvent(finger(SDL_FINGERDOWN, 2, 1.0f, 1.0f));
    EXPECT_EQ(listed(in), (List{"1:dh@50,5", "2:dh@100,10"}));
}

TEST(Touches, LosingFocusLiftsEveryFinger) {
    Input in;
    in.handleEvent(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    in.handleEvent(finger(SDL_FINGERDOWN, 2, 0.6f, 0.5f));
    in.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    // Clears the down flags, so the list below shows only the releases.
    in.beginFrame();
    SDL_Event e{};
    // Going to the background counts as losing focus. No lift events are sent here, so Input
    // itself has to release the fingers and the mouse button.
    e.type = SDL_APP_WILLENTERBACKGROUND;
    in.handleEvent(e);
    EXPECT_EQ(listed(in), (List{"0:u@10,20", "1:u@640,360", "2:u@768,360"}));
    EXPECT_TRUE(in.pointerUp());
    // Released fingers leave the list, while the mouse stays in it as a hovering pointer.
    in.beginFrame();
    EXPECT_EQ(listed(in), (List{"0:@10,20"}));
    EXPECT_EQ(in.fingerCount(), 0);
}

TEST(Touches, ScriptedFingersAreFingersWithTheirOwnNumbers) {
    Input in;
    // The number given is kept as the id, and the position is already in view units, not
    // fractions. Fingers are listed in the order they went down, so 2 comes before 1.
    in.injectFingerDown(2, 100, 600);
    in.injectFingerDown(2, 300, 300); // already down: ignored
    in.injectFingerDown(0, 5, 5);     // not a finger number: ignored
    in.injectFingerDown(1, 1100, 600);
    EXPECT_EQ(listed(in), (List{"2:dh@100,600", "1:dh@1100,600"}));
    EXPECT_EQ(in.primaryPointerId(), 2) << "the first finger down drives the primary pointer";
    EXPECT_EQ(in.pointerPosition(), (ScreenPoint{100, 600}));

    in.beginFrame();
    // Finger 1 does not drive the primary pointer, so pointerUp() below comes from lifting finger
    // 2.
    in.injectFingerMove(1, 1000, 500);
    in.injectFingerUp(2, 110, 610);
    EXPECT_EQ(listed(in), (List{"2:u@110,610", "1:h@1000,500"}));
    EXPECT_TRUE(in.pointerUp());
}
