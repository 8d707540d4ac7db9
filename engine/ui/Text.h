#pragma once
// A text label of the user interface, drawn in its element's rectangle with SDL2_ttf:
// lines wrap at the rectangle's width (unless wrap is off) and the block is placed by its
// horizontal and vertical alignment; text larger than the rectangle overflows it. The
// rendered text is kept in a texture and rendered again only when the text, font, size,
// boldness, alignment or width (when wrapping) change; colour and opacity only tint it.
//
// The shipped fonts (DejaVu Sans and its bold face) hold every letter of the shipped
// languages (Latin with accents, and Greek, Cyrillic and Hebrew besides); "\n" in the text
// always breaks the line. Sizes are logical px, so text scales with the window like the
// rest of the screen.

#include "engine/core/TypeRegistry.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextTexture.h"
#include "engine/ui/UiGraphic.h"

#include <string>

namespace engine {

class Text : public UiGraphic, public TextLabel {
public:
    std::string text;
    std::string font = kDefaultFont; ///< resource path of a .ttf font
    int fontSize = 24;               ///< logical px
    bool bold = false;
    HorizontalAlignment alignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    bool wrap = true; ///< break lines at the rectangle's width

    const std::string& getText() const override { return text; }
    void setText(std::string value) override { text = std::move(value); }
    Color getColor() const override { return color; }
    void setColor(Color value) override { color = value; }

    /// Renders the text now if it changed (drawing does it too); returns its size in px.
    Vec2 preferredSize();
    const TextTexture& rendered() const { return texture_; }

    void drawUi(Renderer& renderer, const UiLayout& layout) override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        UiGraphic::reflect(t);
        t.field("text", &Text::text)
            .field("font", &Text::font)
            .field("fontSize", &Text::fontSize)
            .field("bold", &Text::bold)
            .field("alignment", &Text::alignment)
            .field("verticalAlignment", &Text::verticalAlignment)
            .field("wrap", &Text::wrap);
    }

private:
    void refresh(const UiLayout& layout);
    TextTexture texture_;
};

} // namespace engine
