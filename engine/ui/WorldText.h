#pragma once
// A text label drawn in the world at its object's transform (prices over towers): placed
// by its alignment on the object's position (center/middle centres it there, left puts
// its left edge there, top its top edge), rotated and scaled with the transform, and sorted
// with the world's sprites by sortingLayer and order. The text is rendered at fontSize
// pixels and shown at kWorldTextPixelsPerUnit pixels per world unit at scale 1, so with the
// default camera it appears at its pixel size.

#include "engine/core/TypeRegistry.h"
#include "engine/render/Drawable.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextTexture.h"

#include <string>

namespace engine {

/// Pixels of rendered text per world unit at scale 1 (the sprites' own density).
inline constexpr float kWorldTextPixelsPerUnit = 100.0f;

class WorldText : public Drawable, public TextLabel {
public:
    std::string text;
    std::string font = kDefaultFont; ///< resource path of a .ttf font
    int fontSize = 24;               ///< px at scale 1 (0.24 world units tall)
    bool bold = false;
    Color color = Color::white(); ///< 0..255 per channel, alpha is opacity
    HorizontalAlignment alignment = HorizontalAlignment::Center;
    VerticalAlignment verticalAlignment = VerticalAlignment::Middle;
    int wrapWidth = 0; ///< px at which lines break; 0 breaks only at line breaks

    const std::string& getText() const override { return text; }
    void setText(std::string value) override { text = std::move(value); }
    Color getColor() const override { return color; }
    void setColor(Color value) override { color = value; }

    const TextTexture& rendered() const { return texture_; }

    void draw(Renderer& renderer) override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        Drawable::reflect(t);
        t.field("text", &WorldText::text)
            .field("font", &WorldText::font)
            .field("fontSize", &WorldText::fontSize)
            .field("bold", &WorldText::bold)
            .field("color", &WorldText::color)
            .field("alignment", &WorldText::alignment)
            .field("verticalAlignment", &WorldText::verticalAlignment)
            .field("wrapWidth", &WorldText::wrapWidth);
    }

private:
    TextTexture texture_;
};

} // namespace engine
