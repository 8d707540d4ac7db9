#pragma once
// The player's input as seen by one frame: the primary pointer, every finger on the screen
// and a few keys, fed from SDL events (or injected by the headless test harness).
//
// Frame protocol: handleEvent() is fed every SDL event of a frame before game code reads the
// state, and beginFrame() runs once between frames (after one frame's reading, before the
// next frame's events). "Down" and "up" flags hold for the one
// frame in which the change happened; "held" holds from down until up.
//
// Primary pointer: the left mouse button and the first finger on the screen both drive it
// (further fingers are ignored until the first is lifted; SDL's mouse events synthesised
// from touch, and touch events synthesised from the mouse, are ignored so nothing counts
// twice). Positions are logical screen pixels of the 1280x720 view, origin top-left, y
// down.
//
// Pointers (touches()): besides the primary pointer, the mouse and every finger are tracked
// as pointers of their own, each with an id, a position and its own down/up/held flags, so
// two thumbs can hold two controls at once. Pointer 0 is the mouse (and the harness's
// injected pointer, which stands in for it); it is listed once the mouse has been used.
// Each finger gets the smallest free id from 1 when it touches the screen and keeps it until
// it is lifted; a lifted finger stays listed, flagged up, for the frame of its release. The
// first finger is also the primary pointer, as before.
//
// Keys are read by physical position (scancodes): Space, X, Z, Back (Escape or the phone's
// back button), and the four directions (arrow keys or W/A/S/D) behind the axes.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

union SDL_Event;

namespace engine {

enum class Key : std::uint8_t { Space, X, Z, Back, Left, Right, Up, Down };
inline constexpr std::size_t kKeyCount = 8;

enum class Axis : std::uint8_t { Horizontal, Vertical };

/// A point on the screen in logical pixels, origin top-left, y down.
struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;
    constexpr bool operator==(const ScreenPoint&) const = default;
};

/// One pointer: the mouse (id 0) or one finger (ids from 1). Positions are logical pixels.
struct Touch {
    int id = 0;                  ///< 0 the mouse; fingers from 1, in the order they were free
    ScreenPoint position{};      ///< last known position, logical pixels
    ScreenPoint pressPosition{}; ///< where it went down, logical pixels
    bool down = false;           ///< went down in this frame
    bool up = false;             ///< went up in this frame (a tap within one frame is both)
    bool held = false;           ///< down now
};

class Input {
public:
    /// The mouse's pointer id; fingers have ids from kFirstFingerId.
    static constexpr int kMouseId = 0;
    static constexpr int kFirstFingerId = 1;

    /// Size of the logical view, in pixels.
    static constexpr float kLogicalWidth = 1280.0f;
    static constexpr float kLogicalHeight = 720.0f;

    /// Maps SDL's touch coordinates (0..1 across the area SDL normalises to) to logical
    /// pixels. The default scales by kLogicalWidth x kLogicalHeight, which is right when
    /// the renderer has SDL_RenderSetLogicalSize(1280, 720): SDL then normalises touches
    /// to the logical view itself.
    using TouchMapping = std::function<ScreenPoint(float normalisedX, float normalisedY)>;
    /// Maps SDL's mouse coordinates to logical pixels. The default keeps them as they are,
    /// which is right with SDL_RenderSetLogicalSize (SDL has converted them already).
    using MouseMapping = std::function<ScreenPoint(float x, float y)>;

    Input();

    /// Runs once per frame, after game code has read this frame's input and before the next
    /// frame's events: clears the down/up flags of the pointer and the keys.
    void beginFrame();
    /// Feeds one SDL event; events that do not concern input are ignored.
    void handleEvent(const SDL_Event& event);

    void setTouchMapping(TouchMapping mapping);
    void setMouseMapping(MouseMapping mapping);

    // --- Pointer ------------------------------------------------------------------------

    /// The pointer went down in this frame.
    bool pointerDown() const { return pointerDown_; }
    /// The pointer went up in this frame (a tap shorter than a frame is both down and up).
    bool pointerUp() const { return pointerUp_; }
    /// The pointer is down now.
    bool pointerHeld() const { return pointerHeld_; }
    /// Last known position in logical pixels (the mouse also updates it while hovering).
    ScreenPoint pointerPosition() const { return pointerPosition_; }
    /// The id (in touches()) of what drives the primary pointer: the finger's while a finger
    /// holds it or was lifted from it in this frame, else kMouseId.
    int primaryPointerId() const { return primaryId_; }

    // --- Every pointer ------------------------------------------------------------------

    /// The mouse (once it has been used) first, then every finger down now or lifted in this
    /// frame, in the order they touched the screen.
    const std::vector<Touch>& touches() const { return touches_; }
    /// The pointer with this id in touches(), or nullptr.
    const Touch* touch(int id) const;
    /// Fingers down now (the mouse not counted).
    int fingerCount() const;

    // --- Keys and axes ------------------------------------------------------------------

    bool keyDown(Key key) const { return keyDown_[index(key)]; }
    bool keyUp(Key key) const { return keyUp_[index(key)]; }
    bool keyHeld(Key key) const { return keyHeld_[index(key)] != 0; }
    /// -1..1 from the held direction keys, without smoothing: Horizontal is +1 for right,
    /// Vertical is +1 for up. Opposite keys together give 0.
    float axis(Axis axis) const;
    /// The axis "Horizontal" or "Vertical"; 0 for any other name.
    float axis(std::string_view name) const;

    /// Releases the pointer and every key (flagging them as up this frame); used when the
    /// window loses focus or the app goes to the background.
    void releaseAll();

    // --- Injection (headless test harness) ---------------------------------------------
    // Injected input behaves like a device of its own: it goes through the same flags as
    // real events. Coordinates are logical pixels.

    void injectPointerDown(float x, float y);
    void injectPointerUp(float x, float y);
    void injectPointerMove(float x, float y);
    /// A scripted finger `finger` (1 and up; it is also the pointer id it gets in
    /// touches()) touches, moves, lifts. The first finger down also drives the primary
    /// pointer, like a real one. A finger number already down, or below 1, is ignored.
    void injectFingerDown(int finger, float x, float y);
    void injectFingerMove(int finger, float x, float y);
    void injectFingerUp(int finger, float x, float y);
    void injectKeyDown(Key key);
    void injectKeyUp(Key key);

private:
    /// Which physical sources hold a key (Escape and the back button both hold Back).
    using SourceMask = std::uint8_t;
    /// Keyboard sources are bits 1 and 2 (arrow key or letter, Escape or back button).
    static constexpr SourceMask kInjectedSource = 0x80;
    /// The device that pressed the pointer; only it can release or move it until then.
    enum class PointerOwner : std::uint8_t { None, Mouse, Finger, Injected, InjectedFinger };
    static constexpr bool isFinger(PointerOwner o) {
        return o == PointerOwner::Finger || o == PointerOwner::InjectedFinger;
    }

    static constexpr std::size_t index(Key key) { return static_cast<std::size_t>(key); }

    void press(Key key, SourceMask source);
    void release(Key key, SourceMask source);
    void pointerPress(PointerOwner owner, std::int64_t finger, ScreenPoint at);
    void pointerRelease(PointerOwner owner, std::int64_t finger, ScreenPoint at);
    void pointerMove(PointerOwner owner, std::int64_t finger, ScreenPoint at);

    /// The listed finger of this device (Finger or InjectedFinger) with this raw id that is
    /// still held, or nullptr.
    Touch* heldFinger(PointerOwner source, std::int64_t raw);
    void fingerDown(PointerOwner source, std::int64_t raw, int id, ScreenPoint at);
    void fingerMove(PointerOwner source, std::int64_t raw, ScreenPoint at);
    void fingerUp(PointerOwner source, std::int64_t raw, ScreenPoint at);
    /// The mouse's own pointer (listed first from its first use on).
    Touch& mouse();
    void mousePress(PointerOwner owner, ScreenPoint at);
    void mouseRelease(PointerOwner owner, ScreenPoint at);
    void mouseMove(PointerOwner owner, ScreenPoint at);
    /// The smallest finger id from kFirstFingerId not in the list.
    int freeFingerId() const;

    TouchMapping touchMapping_;
    MouseMapping mouseMapping_;

    bool pointerDown_ = false;
    bool pointerUp_ = false;
    bool pointerHeld_ = false;
    ScreenPoint pointerPosition_{};
    PointerOwner owner_ = PointerOwner::None;
    /// Raw id of the pressing finger (SDL's, or the harness's number) when owner_ is a finger.
    std::int64_t finger_ = 0;
    /// The device that pressed the mouse's own pointer (Mouse or Injected), or None.
    PointerOwner mouseOwner_ = PointerOwner::None;

    /// Every pointer; sources_ and raw_ run beside it (None and 0 for the mouse).
    std::vector<Touch> touches_;
    std::vector<PointerOwner> sources_;
    std::vector<std::int64_t> raw_;
    bool mouseListed_ = false;
    int primaryId_ = kMouseId;

    std::array<bool, kKeyCount> keyDown_{};
    std::array<bool, kKeyCount> keyUp_{};
    std::array<SourceMask, kKeyCount> keyHeld_{};
};

} // namespace engine
