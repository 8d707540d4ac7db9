#pragma once
// A picture in the user interface, stretched over its element's rectangle (or fitted into
// it, centred, with preserveAspect), tinted by its colour. Without a sprite it fills the
// rectangle with its colour, which makes plain panels. It can show only part of the
// picture: horizontally from the left, vertically from the bottom, or as a radial sweep
// from the top centre, clockwise (the bomb's cooldown gauge), over fillAmount 0..1.
//
// Drawn in the canvas's draw phase; a picture is loaded on first draw (or picture()) and
// shared with every other user of the same file.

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
    /// The loaded picture shown now, or nullptr (no sprite, or it cannot be loaded:
    /// reported once).
    const Sprite* picture();

    /// A picture shown instead of `sprite` while set; a Button on the object sets it to
    /// show its pressed or disabled picture. Empty shows `sprite`.
    void setStateSprite(const std::string& path) { stateSprite_ = path; }
    const std::string& stateSprite() const { return stateSprite_; }
    /// The resource path drawn now: the state sprite when set, else `sprite`.
    const std::string& shownSprite() const { return stateSprite_.empty() ? sprite : stateSprite_; }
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
    std::string stateSprite_;
    std::string loaded_;
    const Sprite* cached_ = nullptr;
};

} // namespace engine
