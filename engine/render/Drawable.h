#pragma once
// Base of components that draw. A drawable registers with the renderer while it is enabled
// and active; the renderer draws world drawables sorted by (sortingLayer, order, then
// creation), then screen-space drawables (user-interface canvases) in the same sort.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <cstddef>

namespace engine {

class Renderer;

class Drawable : public Component {
public:
    int sortingLayer = 0; ///< coarse drawing order: higher draws later (on top)
    int order = 0;        ///< order within the layer: higher draws later
    bool visible = true;  ///< a hidden drawable keeps its place but draws nothing

    /// True for drawables that draw in screen pixels after the world (canvases).
    virtual bool screenSpace() const { return false; }
    /// Called in the draw phase for each enabled, active, visible drawable.
    virtual void draw(Renderer& renderer) = 0;

    void OnEnable() override;
    void OnDisable() override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("sortingLayer", &Drawable::sortingLayer)
            .field("order", &Drawable::order)
            .field("visible", &Drawable::visible);
    }

    /// Creation sequence number, the last sort key.
    long long sequence() const { return sequence_; }

private:
    friend class Renderer;
    static constexpr std::size_t kUnlisted = std::size_t(-1);
    long long sequence_ = 0;
    std::size_t listed_ = kUnlisted; ///< place in the renderer's list of drawables
    std::size_t slot_ = kUnlisted;   ///< place in the renderer's drawing order at its last sort
};

} // namespace engine
