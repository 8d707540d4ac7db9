/*
 * Renders a string with SDL_ttf into a texture and keeps it until the text or its style changes.
 * Each update turns logical sizes into texture px, compares them with the stored key, and on a
 * difference drops the old texture before rendering anew. The finished size is kept both in
 * texture px and in logical px.
 */
#include "engine/ui/TextTexture.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
int wrappedAlign(HorizontalAlignment a) {
    switch (a) {
    case HorizontalAlignment::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case HorizontalAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_CENTER;
    }
}
} // namespace

TextTexture::~TextTexture() {
    release();
}

void TextTexture::release() {
    // The texture is destroyed only while the engine exists; the pointer and sizes are reset
    // either way.
    if (texture_ && Engine::exists())
        SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    width_ = height_ = 0.0f;
    pixelWidth_ = pixelHeight_ = 0;
}

void TextTexture::update(const std::string& text, const std::string& font, int sizePx, bool bold,
                         HorizontalAlignment align, int wrapWidthPx, const Component& owner,
                         float pixelScale) {
    // Written as a negation so that NaN also falls back to 1.
    if (!(pixelScale >= 1.0f))
        pixelScale = 1.0f;
    // What is rendered, in texture px.
    const int size = std::max(1, int(std::lround(sizePx * pixelScale)));
    const int wrap = wrapWidthPx > 0 ? int(std::lround(wrapWidthPx * pixelScale)) : 0;
    // The key holds scaled sizes, so a new screen scale renders again: 24 px at scale 1.5 is
    // stored as 36.
    if (valid_ && text == text_ && font == font_ && size == size_ && bold == bold_ &&
        align == align_ && wrap == wrap_)
        return;
    // The key is stored before the attempt, so a text that fails is not retried and logged on
    // every frame.
    valid_ = true;
    text_ = text;
    font_ = font;
    size_ = size;
    bold_ = bold;
    align_ = align;
    wrap_ = wrap;
    release();
    if (text.empty())
        return;

    // The regular shipped font has a bold companion; other fonts are emboldened.
    const bool boldFile = bold && font == kDefaultFont;
    // Synthetic bold is requested only where no bold file is used, or the bold face would be
    // thickened twice.
    TTF_Font* f = Engine::current().ui().fonts().get(boldFile ? kDefaultBoldFont : font, size,
                                                     bold && !boldFile);
    if (!f) {
        spdlog::error("{}: the text cannot be drawn with font \"{}\"; set \"font\" to a .ttf "
                      "file of the content folder (\"{}\" is shipped)",
                      owner.describe(), font, kDefaultFont);
        return;
    }
    ++renders_;
    TTF_SetFontWrappedAlign(f, wrappedAlign(align));
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        f, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrap));
    if (!surface) {
        spdlog::error("{}: the text \"{}\" cannot be drawn: {}", owner.describe(), text,
                      TTF_GetError());
        return;
    }
    texture_ = SDL_CreateTextureFromSurface(Engine::current().renderer().sdl(), surface);
    if (texture_) {
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        pixelWidth_ = surface->w;
        pixelHeight_ = surface->h;
        // Dividing by the scale undoes the enlargement: 300 texture px at scale 1.5 are 200
        // logical px.
        width_ = surface->w / pixelScale;
        height_ = surface->h / pixelScale;
    }
    // The surface is only the source of the copy and is freed even when creating the texture
    // failed.
    SDL_FreeSurface(surface);
}

} // namespace engine
