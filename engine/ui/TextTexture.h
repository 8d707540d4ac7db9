#pragma once
// A text rendered once into a texture (white, so that a colour change only tints it) and
// rendered again only when the text, the font, its size, boldness, alignment or wrapping
// width change. Shared by the canvas Text and the world's WorldText.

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
    /// lines only at line breaks. `owner` names the label in error messages.
    void update(const std::string& text, const std::string& font, int sizePx, bool bold,
                HorizontalAlignment align, int wrapWidthPx, const Component& owner);

    /// nullptr for an empty text or one that cannot be drawn.
    SDL_Texture* texture() const { return texture_; }
    int width() const { return width_; }   ///< px
    int height() const { return height_; } ///< px
    /// How many times the text was rendered (for tests of the cache).
    int renderCount() const { return renders_; }

private:
    void release();

    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int renders_ = 0;
    bool valid_ = false; ///< the key below has been rendered (successfully or not)
    std::string text_;
    std::string font_;
    int size_ = 0;
    bool bold_ = false;
    HorizontalAlignment align_ = HorizontalAlignment::Center;
    int wrap_ = 0;
};

} // namespace engine
