#pragma once
// The user interface: canvases and their controls, the fonts they share, and the primary
// pointer's events.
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

    /// Input phase: hit-tests the primary pointer against the controls and delivers
    /// down, up, click, enter, exit and drag events.
    void processInput();
    /// True when, in this frame's input phase, the pointer was over an object of the user
    /// interface that takes the pointer (the play field's tap handlers, which run later in
    /// the frame, ignore the tap then).
    bool pointerOverControl() const { return overControl_; }
    /// The topmost object under a screen point that takes the pointer, or nullptr.
    GameObject* controlAt(Vec2 screen);

    /// The object under the pointer in this frame's input phase, or nullptr.
    GameObject* hoveredObject() const { return hoverTarget_.get(); }
    /// The object that took the current press, or nullptr.
    GameObject* pressedObject() const { return pressTarget_.get(); }
    /// True while a drag is under way.
    bool dragging() const { return dragging_; }

    FontCache& fonts() { return fonts_; }
    /// Screen pixels per logical px (1 headless and in a 1280 x 720 window, 1.5 on a 1080p
    /// phone), never below 1: texts are rendered at this scale to stay sharp.
    float pixelScale() const;

    // Called by canvases.
    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);
    void drawCanvas(Canvas& canvas, Renderer& renderer);

private:
    void sortCanvases();
    void drawTree(GameObject& o, const UiLayout& parent, const ScreenRect* clip, Renderer& r,
                  bool root);
    void hitTree(GameObject& o, const UiLayout& parent, const ScreenRect* clip, Vec2 p, bool root,
                 GameObject*& best);
    void updateHover(GameObject* hit, const PointerEvent& e);
    void press(GameObject* hit, const PointerEvent& e);
    void drag(const PointerEvent& e);
    void release(GameObject* hit, const PointerEvent& e);
    void resetPress();

    Engine& engine_;
    FontCache fonts_;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> sorted_; ///< canvases in drawing order, reused every frame

    bool overControl_ = false;
    Vec2 lastPosition_{};
    Handle<GameObject> hoverTarget_;
    std::vector<Handle<GameObject>> hovered_; ///< the hover target and its parents
    std::vector<Handle<GameObject>> chain_;   ///< scratch for the new hover chain

    bool pressActive_ = false;
    Vec2 pressPosition_{};
    Handle<GameObject> pressTarget_;
    Handle<GameObject> clickTarget_;
    Handle<GameObject> dragTarget_;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
};

} // namespace engine
