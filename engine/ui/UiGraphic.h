#pragma once
// Base of the user-interface elements that draw (Image, Text). A canvas draws them in its
// draw phase with the layout of their object; an enabled graphic with raycastTarget set
// takes the pointer over its rectangle.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiRect.h"

namespace engine {

class Renderer;

class UiGraphic : public Component {
public:
    Color color = Color::white(); ///< tint, 0..255 per channel, alpha is opacity
    bool raycastTarget = true;    ///< takes the pointer (and hides what lies below it)

    /// Draw phase, called by the canvas: draws at `layout` clipped as the canvas set it.
    virtual void drawUi(Renderer& renderer, const UiLayout& layout) = 0;

    /// A tint multiplied with `color` when drawing; a Button on the object sets it to show
    /// its state (normal, highlighted, pressed, disabled).
    void setStateTint(Color tint) { stateTint_ = tint; }
    Color stateTint() const { return stateTint_; }
    /// `color` times the state tint, 0..255.
    Color drawColor() const;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        t.field("color", &UiGraphic::color).field("raycastTarget", &UiGraphic::raycastTarget);
    }

private:
    Color stateTint_ = Color::white();
};

} // namespace engine
