#pragma once
// A picture in the user interface, stretched over its element's rectangle (or fitted into
// it with preserveAspect), tinted by its colour. Without a sprite it fills the rectangle
// with its colour, which makes plain panels. It can show only part of the picture:
// horizontally from the left, vertically from the bottom, or as a radial sweep from the
// top, clockwise (cooldown gauges), over fillAmount.

#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEnums.h"
#include "engine/ui/UiGraphic.h"

#include <string>

namespace engine {

struct Sprite;

class Image : public UiGraphic {
public:
    std::string sprite; ///< resource path ("art/ui/panel.png"); empty fills with the colour
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;     ///< 0..1 of the fill method's extent
    bool fillClockwise = true;   ///< direction of the radial sweep
    bool preserveAspect = false; ///< fit the picture into the rectangle, centred

    void setSprite(const std::string& path) { sprite = path; }
    /// The loaded picture, or nullptr (no sprite, or it cannot be loaded: reported once).
    const Sprite* picture();
    /// Resizes the element's UiRect to the picture's own size in pixels.
    void setNativeSize();

    void drawUi(Renderer& renderer, const UiLayout& layout) override;

    template <class T> static void reflect(TypeBuilder<T>& t) {
        UiGraphic::reflect(t);
        t.field("sprite", &Image::sprite)
            .field("fillMethod", &Image::fillMethod)
            .field("fillAmount", &Image::fillAmount)
            .field("fillClockwise", &Image::fillClockwise)
            .field("preserveAspect", &Image::preserveAspect);
        t.method("SetNativeSize", &Image::setNativeSize);
    }

private:
    void drawRadial(Renderer& renderer, const ScreenRect& area, const Sprite* s, Color tint,
                    bool flipX, bool flipY);
    std::string loaded_;
    const Sprite* cached_ = nullptr;
};

} // namespace engine
