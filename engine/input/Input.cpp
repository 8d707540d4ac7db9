/*
 * Turns SDL events and injected calls into input state that stays readable for a frame. Each
 * pointer event updates two records: the primary pointer, which has one owner at a time, and the
 * list of individual pointers kept in touches_, sources_ and raw_, whose entries must stay aligned
 * by index. Keys are kept as a mask of the sources holding them. Down and up flags are set as
 * events arrive and stay until beginFrame() clears them and drops lifted fingers.
 */
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

namespace engine {

namespace {

/// The key and source a scancode stands for; false for keys the game does not read. The
/// sources are bits of Input::SourceMask below the injected source's bit.
bool keyForScancode(SDL_Scancode code, Key& key, std::uint8_t& source) {
    // Two physical keys for the same Key need different bits. With the left arrow (1) and A (2)
    // both down the mask is 3; letting A go leaves 1, so Left stays held and no up flag is raised.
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
          // A touch at (0.5, 0.5) becomes (640, 360).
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
    // Fingers lifted in the frame that ended leave the list; the rest lose their flags.
    std::size_t kept = 0;
    // Compacts the three lists in place; kept never passes i, so no unread entry is overwritten.
    // The mouse entry is not a finger, so it survives and stays at the front, where mouse()
    // expects it.
    for (std::size_t i = 0; i < touches_.size(); ++i) {
        if (isFinger(sources_[i]) && !touches_[i].held)
            continue;
        touches_[kept] = touches_[i];
        touches_[kept].down = touches_[kept].up = false;
        sources_[kept] = sources_[i];
        raw_[kept] = raw_[i];
        ++kept;
    }
    touches_.resize(kept);
    sources_.resize(kept);
    raw_.resize(kept);
    // Recomputed here rather than at release, so the frame in which the primary finger lifts still
    // reports that finger's id.
    primaryId_ = kMouseId;
    if (isFinger(owner_))
        if (const Touch* t = heldFinger(owner_, finger_))
            primaryId_ = t->id;
}

// The result points into touches_, so adding a pointer or calling beginFrame() can invalidate it.
const Touch* Input::touch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id)
            return &t;
    return nullptr;
}

int Input::fingerCount() const {
    int n = 0;
    for (std::size_t i = 0; i < touches_.size(); ++i)
        n += isFinger(sources_[i]) && touches_[i].held ? 1 : 0;
    return n;
}

// Lists the mouse on first use, at the front of all three lists so that their indices still match.
// The insertion moves every finger entry, so Touch pointers taken earlier must not be used
// afterwards.
Touch& Input::mouse() {
    if (!mouseListed_) {
        mouseListed_ = true;
        touches_.insert(touches_.begin(), Touch{kMouseId, pointerPosition_});
        sources_.insert(sources_.begin(), PointerOwner::None);
        raw_.insert(raw_.begin(), 0);
    }
    return touches_.front();
}

// Ownership here is separate from owner_: while a finger holds the primary pointer, a mouse button
// still presses the mouse's own entry.
void Input::mousePress(PointerOwner owner, ScreenPoint at) {
    Touch& m = mouse();
    if (mouseOwner_ != PointerOwner::None)
        return; // the other of mouse and harness holds it
    mouseOwner_ = owner;
    m.position = m.pressPosition = at;
    m.held = m.down = true;
}

void Input::mouseRelease(PointerOwner owner, ScreenPoint at) {
    Touch& m = mouse();
    // A release from the device that did not press is dropped, so it cannot end the other's hold.
    if (mouseOwner_ != owner)
        return;
    mouseOwner_ = PointerOwner::None;
    m.position = at;
    m.held = false;
    m.up = true;
}

void Input::mouseMove(PointerOwner owner, ScreenPoint at) {
    Touch& m = mouse();
    if (mouseOwner_ == owner || mouseOwner_ == PointerOwner::None)
        m.position = at;
}

// The device is compared as well as the raw id, because an SDL finger and an injected one may
// carry the same number. Lifted fingers remain listed until the next frame, so held is checked
// too.
Touch* Input::heldFinger(PointerOwner source, std::int64_t raw) {
    for (std::size_t i = 0; i < touches_.size(); ++i)
        if (sources_[i] == source && raw_[i] == raw && touches_[i].held)
            return &touches_[i];
    return nullptr;
}

// Lifted fingers still listed count as taken. With 1 and 3 in the list the result is 2.
int Input::freeFingerId() const {
    int id = kFirstFingerId;
    while (touch(id))
        ++id;
    return id;
}

void Input::fingerDown(PointerOwner source, std::int64_t raw, int id, ScreenPoint at) {
    if (heldFinger(source, raw) || touch(id))
        return; // already down (a repeated event), or the id is still listed
    touches_.push_back(Touch{id, at, at, true, false, true});
    sources_.push_back(source);
    raw_.push_back(raw);
    // Runs before the check below, which then sees whether this finger won the primary pointer. A
    // second finger finds it owned and leaves primaryId_ alone.
    pointerPress(source, raw, at);
    if (isFinger(owner_) && owner_ == source && finger_ == raw)
        primaryId_ = id;
}

void Input::fingerMove(PointerOwner source, std::int64_t raw, ScreenPoint at) {
    if (Touch* t = heldFinger(source, raw))
        t->position = at;
    pointerMove(source, raw, at);
}

void Input::fingerUp(PointerOwner source, std::int64_t raw, ScreenPoint at) {
    if (Touch* t = heldFinger(source, raw)) {
        t->position = at;
        t->held = false;
        t->up = true;
    }
    // Called for every finger; pointerRelease() itself ignores those that do not own the primary
    // pointer.
    pointerRelease(source, raw, at);
}

void Input::press(Key key, SourceMask source) {
    SourceMask& held = keyHeld_[index(key)];
    // Only the first source to hold the key raises the down flag; a second one just adds its bit.
    if (held == 0)
        keyDown_[index(key)] = true;
    held |= source;
}

void Input::release(Key key, SourceMask source) {
    SourceMask& held = keyHeld_[index(key)];
    // A source that is not holding the key is ignored, so a late key-up after releaseAll() raises
    // no second up flag.
    if ((held & source) == 0)
        return;
    held &= static_cast<SourceMask>(~source);
    if (held == 0)
        keyUp_[index(key)] = true;
}

// Ownership is taken only at the moment of a press. A finger that went down while another held the
// pointer does not inherit it when that one lifts; a new press is needed.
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
    // The finger number matters only for fingers, since the mouse and the injected pointer each
    // have a single button and pass 0.
    if (owner_ != owner || (isFinger(owner) && finger_ != finger))
        return;
    owner_ = PointerOwner::None;
    pointerPosition_ = at;
    pointerHeld_ = false;
    pointerUp_ = true;
}

void Input::pointerMove(PointerOwner owner, std::int64_t finger, ScreenPoint at) {
    // A finger only moves the pointer it pressed; the mouse and the harness also move it
    // while nothing is pressed (hovering).
    bool ownsIt = owner_ == owner && (!isFinger(owner) || finger_ == finger);
    bool hovers = owner_ == PointerOwner::None && !isFinger(owner);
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
            // Auto-repeat must not count as a press: after releaseAll() the mask is empty, and a
            // repeat would raise a new down flag for a key held all along.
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
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // The primary pointer and the mouse's own entry are updated separately, as either may
            // be held by another device.
            pointerPress(PointerOwner::Mouse, 0, at);
            mousePress(PointerOwner::Mouse, at);
        } else {
            pointerRelease(PointerOwner::Mouse, 0, at);
            mouseRelease(PointerOwner::Mouse, at);
        }
        return;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID)
            return;
        const ScreenPoint at =
            mouseMapping_(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        pointerMove(PointerOwner::Mouse, 0, at);
        mouseMove(PointerOwner::Mouse, at);
        return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID)
            return;
        ScreenPoint at = touchMapping_(event.tfinger.x, event.tfinger.y);
        std::int64_t finger = event.tfinger.fingerId;
        // SDL's finger id is kept only as the raw id for matching later events; game code sees the
        // small id chosen here.
        if (event.type == SDL_FINGERDOWN)
            fingerDown(PointerOwner::Finger, finger, freeFingerId(), at);
        else if (event.type == SDL_FINGERUP)
            fingerUp(PointerOwner::Finger, finger, at);
        else
            fingerMove(PointerOwner::Finger, finger, at);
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

// Releases every device's holds, injected ones included, at the last known positions. Only what
// was held gets an up flag, and lifted fingers stay listed until beginFrame() removes them.
void Input::releaseAll() {
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        if (keyHeld_[i] != 0) {
            keyHeld_[i] = 0;
            keyUp_[i] = true;
        }
    }
    // Passing the current owner and finger back satisfies the ownership check in pointerRelease().
    if (owner_ != PointerOwner::None)
        pointerRelease(owner_, finger_, pointerPosition_);
    if (mouseListed_ && mouseOwner_ != PointerOwner::None)
        mouseRelease(mouseOwner_, touches_.front().position);
    for (Touch& t : touches_)
        if (t.id != kMouseId && t.held) {
            t.held = false;
            t.up = true;
        }
}

float Input::axis(Axis which) const {
    auto value = [this](Key negative, Key positive) {
        // Right alone gives 1 - 0 = 1, left alone 0 - 1 = -1, and both give 0.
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
    // Uses its own owner value, so a real mouse release cannot end an injected press, though both
    // share pointer 0.
    pointerPress(PointerOwner::Injected, 0, {x, y});
    mousePress(PointerOwner::Injected, {x, y});
}

void Input::injectPointerUp(float x, float y) {
    pointerRelease(PointerOwner::Injected, 0, {x, y});
    mouseRelease(PointerOwner::Injected, {x, y});
}

void Input::injectPointerMove(float x, float y) {
    pointerMove(PointerOwner::Injected, 0, {x, y});
    mouseMove(PointerOwner::Injected, {x, y});
}

void Input::injectFingerDown(int finger, float x, float y) {
    // Id 0 belongs to the mouse, so lower numbers are refused. The number serves as both raw id
    // and listed id, so a finger lifted in this frame cannot go down again until beginFrame() has
    // dropped it.
    if (finger < kFirstFingerId)
        return;
    fingerDown(PointerOwner::InjectedFinger, finger, finger, {x, y});
}

void Input::injectFingerMove(int finger, float x, float y) {
    fingerMove(PointerOwner::InjectedFinger, finger, {x, y});
}

void Input::injectFingerUp(int finger, float x, float y) {
    fingerUp(PointerOwner::InjectedFinger, finger, {x, y});
}

void Input::injectKeyDown(Key key) {
    // The injected bit lies apart from the keyboard bits 1 and 2, so a scripted hold and a real
    // one on the same key do not release each other.
    press(key, kInjectedSource);
}

void Input::injectKeyUp(Key key) {
    release(key, kInjectedSource);
}

} // namespace engine
