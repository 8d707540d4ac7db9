#pragma once
// A text rendered once into a texture (white, so that a colour change only tints it) and
// rendered again only when the text, the font, its size, boldness, alignment or wrapping
// width change. Shared by the canvas Text and the world's WorldText.
//
// Sizes are logical px. On a screen with more pixels than the logical 1280 x 720 (a phone's
// 1080p or larger display) the text is rendered at that finer pixel scale and drawn back
// at its logical size, so letters stay sharp instead of being magnified.

#include "engine/ui/UiEnums.h"

#include <string>

struct SDL_Texture;

namespace engine {

class Component;

/// The fonts shipped with the game.
inline constexpr const char* kDefaultFont = "fonts/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFont = "fonts/DejaVuSans-Bold.ttf";

class TextTexture {
public:
    TextTexture() = default;
    ~TextTexture();
    TextTexture(const TextTexture&) = delete;
    TextTexture& operator=(const TextTexture&) = delete;

    /// Brings the texture up to date with the text and its style. `wrapWidthPx` 0 breaks
    /// lines only at line breaks. `owner` names the label in error messages. `pixelScale`
    /// is the screen's pixels per logical px (UiSystem::pixelScale; 1 or more).
    void update(const std::string& text, const std::string& font, int sizePx, bool bold,
                HorizontalAlignment align, int wrapWidthPx, const Component& owner,
                float pixelScale = 1.0f);

    /// nullptr for an empty text or one that cannot be drawn.
    SDL_Texture* texture() const { return texture_; }
    float width() const { return width_; }           ///< logical px
    float height() const { return height_; }         ///< logical px
    int pixelWidth() const { return pixelWidth_; }   ///< px of the texture
    int pixelHeight() const { return pixelHeight_; } ///< px of the texture
    /// How many times the text was rendered (for tests of the cache).
    int renderCount() const { return renders_; }

private:
    void release();

    SDL_Texture* texture_ = nullptr;
    float width_ = 0.0f;
    float height_ = 0.0f;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    int renders_ = 0;
    bool valid_ = false; ///< the key below has been rendered (successfully or not)
    std::string text_;
    std::string font_;
    int size_ = 0; ///< rendered size, texture px
    bool bold_ = false;
    HorizontalAlignment align_ = HorizontalAlignment::Center;
    int wrap_ = 0; ///< rendered wrapping width, texture px
};

} // namespace engine
