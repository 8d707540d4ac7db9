#pragma once
// The root of a screen-space user interface. A canvas draws the user-interface elements
// of its object and everything below it after the world, in hierarchy order (parent before
// children, siblings in order; an inactive object hides its subtree). Several canvases are
// drawn, and take the pointer, in the order of (sortingLayer, order, creation): the last
// drawn is on top. A canvas below another canvas is part of the outer one.
//
// Its rectangle is the logical screen (1280 x 720, origin top-left, y down).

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
