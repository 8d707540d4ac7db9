#pragma once
// The root of a screen-space user interface. A canvas draws the user-interface elements
// of its object and everything below it after the world, in hierarchy order (parent before
// children, siblings in order; an inactive object hides its subtree). Several canvases are
// drawn, and take the pointer, in the order of (sortingLayer, order, creation): the last
// drawn is on top. A canvas below another canvas is part of the outer one.
//
// Its rectangle is the logical screen (1280 x 720, origin top-left, y down), whatever the
// window: the renderer scales the logical screen to the window (keeping its shape, with
// bars where the window's shape differs) and the input maps touches and the mouse back to
// logical pixels, so a layout made for 1280 x 720 fits every phone.
//
// A scene file's user interface:
//   { "name": "Canvas", "components": [{ "type": "Canvas", "order": 1 }], "children": [
//     { "name": "Pause", "components": [
//       { "type": "UiRect", "anchor": [1, 0], "pivot": [1, 0], "position": [-16, 16],
//         "size": [72, 78] },
//       { "type": "Image", "sprite": "art/ui/button_pause_normal.svg" },
//       { "type": "Button", "pressedSprite": "art/ui/button_pause_pressed.svg",
//         "onClick": [{ "object": "Menu", "method": "Pause" }] } ] } ] }

#include "engine/core/TypeRegistry.h"
#include "engine/render/Drawable.h"

namespace engine {

class Canvas : public Drawable {
public:
    bool screenSpace() const override { return true; }
    /// Draw phase: draws the canvas's elements (only for an outermost canvas).
    void draw(Renderer& renderer) override;
    /// False for a canvas below another canvas (the outer one draws it).
    bool isRoot() const;

    /// Registers with the renderer and the user interface.
    void OnEnable() override;
    void OnDisable() override;

    template <class T> static void reflect(TypeBuilder<T>& t) { Drawable::reflect(t); }
};

} // namespace engine
