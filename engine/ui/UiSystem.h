#pragma once
// The user interface: canvases and their controls, the fonts they share, and the pointers'
// events.
//
// Pointers: the mouse and every finger on the screen (Input::touches()) are handled one
// after the other, each on its own: its own hit test, hover chain, press, click and drag,
// and every event it causes carries its id (PointerEvent::pointerId: 0 the mouse, fingers
// from 1). So a thumb can hold one button while another finger taps a second one, and each
// gets its own down and up. A finger is only there while it touches the screen: when it is
// lifted it gets its up (and click, and drag end), then the exit of whatever it was over.
// The mouse keeps hovering after a release, as before.
//
// Which object takes the pointer: every active object below an active canvas whose
// rectangle (UiRect) holds the pointer and that has an enabled Image or Text with
// raycastTarget set, or an enabled control (Button, Slider, ScrollView). The topmost one
// under the pointer wins: the one drawn last (the canvas drawn last, then the last in
// hierarchy order). A scroll view that clips its content also clips what can be hit below
// it. pointerOverControl() tells the play field's tap handlers that the pointer is over
// such an object, so they leave the tap to the user interface.
//
// Who receives an event (in the input phase, to every enabled component of the receiving
// object): enter and exit go to the object under the pointer and each of its parents as
// the pointer moves onto or off them. Down, click, drag start/drag/drag end go to the
// nearest object, from the one under the pointer up the hierarchy, that has a component
// (of a registered type) overriding that hook (so a button's label passes a press to its
// button, and a drag on a button inside a scroll view goes to the scroll view); up goes to
// the object that took
// the down. A click needs the release over an object whose nearest click receiver is the
// one pressed, and no drag started in between (a drag starts once the pointer has moved
// kDragThresholdPx from where it went down; a slider follows at once). When a drag starts
// on behalf of another object than the pressed one, the pressed one gets its up then.
//
// Nothing is delivered to an inactive object, nor to an object with an enabled control
// that is not interactable (such an object still takes the pointer and swallows the
// event). A hook may destroy or hide its own object or load another scene; later events of
// the same frame then go to what still exists.
//
// An override of a pointer hook should not call Component's empty version; overriding a
// hook is what makes an object take that event.

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/FontCache.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Canvas;
class Renderer;
struct PointerEvent;
struct UiLayout;
struct ScreenRect;

class UiSystem {
public:
    /// Pointer travel (logical px) after which a press becomes a drag.
    static constexpr float kDragThresholdPx = 10.0f;

    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// Input phase: hit-tests each pointer (the mouse, then each finger in the order they
    /// touched) against the controls and delivers its down, up, click, enter, exit and drag
    /// events.
    void processInput();
    /// True when, in this frame's input phase, the primary pointer (Input::pointerPosition)
    /// was over an object of the user interface that takes the pointer (the play field's
    /// tap handlers, which run later in the frame, ignore the tap then).
    bool pointerOverControl() const { return overControl_; }
    /// The same for one pointer (an id of Input::touches()): false for a pointer that is not
    /// there.
    bool pointerOverControl(int pointerId) const;
    /// The topmost object under a screen point that takes the pointer, or nullptr.
    GameObject* controlAt(Vec2 screen);

    /// The object under the primary pointer in this frame's input phase, or nullptr.
    GameObject* hoveredObject() const;
    /// The object that took the primary pointer's current press, or nullptr.
    GameObject* pressedObject() const;
    /// True while the primary pointer drags.
    bool dragging() const;
    /// The same for one pointer (an id of Input::touches()); nullptr / false when it is not
    /// there.
    GameObject* hoveredObject(int pointerId) const;
    GameObject* pressedObject(int pointerId) const;
    bool dragging(int pointerId) const;

    FontCache& fonts() { return fonts_; }
    /// Screen pixels per logical px (1 headless and in a 1280 x 720 window, 1.5 on a 1080p
    /// phone), never below 1: texts are rendered at this scale to stay sharp.
    float pixelScale() const;

    // Called by canvases.
    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);
    void drawCanvas(Canvas& canvas, Renderer& renderer);

private:
    /// What one pointer is doing with the controls, kept from frame to frame.
    struct PointerState {
        int id = 0;
        bool seen = false; ///< listed by Input in this frame
        bool overControl = false;
        Vec2 lastPosition{};
        Handle<GameObject> hoverTarget;
        std::vector<Handle<GameObject>> hovered; ///< the hover target and its parents
        bool pressActive = false;
        Vec2 pressPosition{};
        Handle<GameObject> pressTarget;
        Handle<GameObject> clickTarget;
        Handle<GameObject> dragTarget;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    PointerState& state(int pointerId);
    const PointerState* findState(int pointerId) const;
    void processPointer(PointerState& s, Vec2 pos, bool down, bool up, bool held, bool finger);
    void sortCanvases();
    void drawTree(GameObject& o, const UiLayout& parent, const ScreenRect* clip, Renderer& r,
                  bool root);
    void hitTree(GameObject& o, const UiLayout& parent, const ScreenRect* clip, Vec2 p, bool root,
                 GameObject*& best);
    void updateHover(PointerState& s, GameObject* hit, const PointerEvent& e);
    void press(PointerState& s, GameObject* hit, const PointerEvent& e);
    void drag(PointerState& s, const PointerEvent& e);
    void release(PointerState& s, GameObject* hit, const PointerEvent& e);
    static void resetPress(PointerState& s);

    Engine& engine_;
    FontCache fonts_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_; ///< canvases in drawing order, reused every frame

    bool overControl_ = false;
    /// One per pointer seen: the mouse's stays, a finger's goes once it is lifted. Kept in
    /// unique_ptrs so a state stays put while hooks run.
    std::vector<std::unique_ptr<PointerState>> pointers_;
    std::vector<Handle<GameObject>> chain_; ///< scratch for the new hover chain
};

} // namespace engine
