#include "engine/input/Input.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {

/// The key and source a scancode stands for; false for keys the game does not read. The
/// sources are bits of Input::SourceMask below the injected source's bit.
bool keyForScancode(SDL_Scancode code, Key& key, std::uint8_t& source) {
    constexpr std::uint8_t kMain = 1;
    constexpr std::uint8_t kOther = 2;
    switch (code) {
    case SDL_SCANCODE_SPACE:
        key = Key::Space, source = kMain;
        return true;
    case SDL_SCANCODE_X:
        key = Key::X, source = kMain;
        return true;
    case SDL_SCANCODE_Z:
        key = Key::Z, source = kMain;
        return true;
    case SDL_SCANCODE_ESCAPE:
        key = Key::Back, source = kMain;
        return true;
    case SDL_SCANCODE_AC_BACK:
        key = Key::Back, source = kOther;
        return true;
    case SDL_SCANCODE_LEFT:
        key = Key::Left, source = kMain;
        return true;
    case SDL_SCANCODE_A:
        key = Key::Left, source = kOther;
        return true;
    case SDL_SCANCODE_RIGHT:
        key = Key::Right, source = kMain;
        return true;
    case SDL_SCANCODE_D:
        key = Key::Right, source = kOther;
        return true;
    case SDL_SCANCODE_UP:
        key = Key::Up, source = kMain;
        return true;
    case SDL_SCANCODE_W:
        key = Key::Up, source = kOther;
        return true;
    case SDL_SCANCODE_DOWN:
        key = Key::Down, source = kMain;
        return true;
    case SDL_SCANCODE_S:
        key = Key::Down, source = kOther;
        return true;
    default:
        return false;
    }
}

} // namespace

Input::Input()
    : touchMapping_([](float nx, float ny) {
          return ScreenPoint{nx * kLogicalWidth, ny * kLogicalHeight};
      }),
      mouseMapping_([](float x, float y) {
          return ScreenPoint{x, y};
      }) {}

void Input::setTouchMapping(TouchMapping mapping) {
    touchMapping_ = std::move(mapping);
}

void Input::setMouseMapping(MouseMapping mapping) {
    mouseMapping_ = std::move(mapping);
}

void Input::beginFrame() {
    pointerDown_ = false;
    pointerUp_ = false;
    keyDown_.fill(false);
    keyUp_.fill(false);
}

void Input::press(Key key, SourceMask source) {
    SourceMask& held = keyHeld_[index(key)];
    if (held == 0)
        keyDown_[index(key)] = true;
    held |= source;
}

void Input::release(Key key, SourceMask source) {
    SourceMask& held = keyHeld_[index(key)];
    if ((held & source) == 0)
        return;
    held &= static_cast<SourceMask>(~source);
    if (held == 0)
        keyUp_[index(key)] = true;
}

void Input::pointerPress(PointerOwner owner, std::int64_t finger, ScreenPoint at) {
    if (owner_ != PointerOwner::None)
        return; // another device holds the pointer
    owner_ = owner;
    finger_ = finger;
    pointerPosition_ = at;
    pointerHeld_ = true;
    pointerDown_ = true;
}

void Input::pointerRelease(PointerOwner owner, std::int64_t finger, ScreenPoint at) {
    if (owner_ != owner || (owner == PointerOwner::Finger && finger_ != finger))
        return;
    owner_ = PointerOwner::None;
    pointerPosition_ = at;
    pointerHeld_ = false;
    pointerUp_ = true;
}

void Input::pointerMove(PointerOwner owner, std::int64_t finger, ScreenPoint at) {
    // A finger only moves the pointer it pressed; the mouse and the harness also move it
    // while nothing is pressed (hovering).
    bool ownsIt = owner_ == owner && (owner != PointerOwner::Finger || finger_ == finger);
    bool hovers = owner_ == PointerOwner::None && owner != PointerOwner::Finger;
    if (ownsIt || hovers)
        pointerPosition_ = at;
}

void Input::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key key;
        std::uint8_t source;
        if (!keyForScancode(event.key.keysym.scancode, key, source))
            return;
        if (event.type == SDL_KEYDOWN) {
            if (event.key.repeat == 0)
                press(key, source);
        } else {
            release(key, source);
        }
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return;
        ScreenPoint at =
            mouseMapping_(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        if (event.type == SDL_MOUSEBUTTONDOWN)
            pointerPress(PointerOwner::Mouse, 0, at);
        else
            pointerRelease(PointerOwner::Mouse, 0, at);
        return;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return;
        pointerMove(
            PointerOwner::Mouse, 0,
            mouseMapping_(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return;
        ScreenPoint at = touchMapping_(event.tfinger.x, event.tfinger.y);
        std::int64_t finger = event.tfinger.fingerId;
        if (event.type == SDL_FINGERDOWN)
            pointerPress(PointerOwner::Finger, finger, at);
        else if (event.type == SDL_FINGERUP)
            pointerRelease(PointerOwner::Finger, finger, at);
        else
            pointerMove(PointerOwner::Finger, finger, at);
        return;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            releaseAll();
        return;
    case SDL_APP_WILLENTERBACKGROUND:
        releaseAll();
        return;
    default:
        return;
    }
}

void Input::releaseAll() {
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        if (keyHeld_[i] != 0) {
            keyHeld_[i] = 0;
            keyUp_[i] = true;
        }
    }
    if (owner_ != PointerOwner::None)
        pointerRelease(owner_, finger_, pointerPosition_);
}

float Input::axis(Axis which) const {
    auto value = [this](Key negative, Key positive) {
        return (keyHeld(positive) ? 1.0f : 0.0f) - (keyHeld(negative) ? 1.0f : 0.0f);
    };
    return which == Axis::Horizontal ? value(Key::Left, Key::Right) : value(Key::Down, Key::Up);
}

float Input::axis(std::string_view name) const {
    if (name == "Horizontal")
        return axis(Axis::Horizontal);
    if (name == "Vertical")
        return axis(Axis::Vertical);
    return 0.0f;
}

void Input::injectPointerDown(float x, float y) {
    pointerPress(PointerOwner::Injected, 0, {x, y});
}

void Input::injectPointerUp(float x, float y) {
    pointerRelease(PointerOwner::Injected, 0, {x, y});
}

void Input::injectPointerMove(float x, float y) {
    pointerMove(PointerOwner::Injected, 0, {x, y});
}

void Input::injectKeyDown(Key key) {
    press(key, kInjectedSource);
}

void Input::injectKeyUp(Key key) {
    release(key, kInjectedSource);
}

} // namespace engine
