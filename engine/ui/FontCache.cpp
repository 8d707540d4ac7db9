/*
 * Opens fonts through SDL_ttf on first request and returns the same pointer for later ones. The
 * cache owns these pointers, so callers must not close them, and it has to be destroyed before
 * TTF_Quit.
 */
#include "engine/ui/FontCache.h"

#include "engine/resources/Resources.h"

#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

namespace engine {

namespace {
/// Sizes outside this range are clamped (the font engine refuses 0 and huge sizes are
/// surely a typo).
constexpr int kMinFontPx = 1;
constexpr int kMaxFontPx = 512;
} // namespace

FontCache::~FontCache() {
    for (auto& [key, font] : fonts_)
        if (font)
            TTF_CloseFont(font);
}

TTF_Font* FontCache::get(const std::string& path, int sizePx, bool bold) {
    // Clamped before the key is built, so sizes 513 and 600 both share the entry for 512.
    sizePx = sizePx < kMinFontPx ? kMinFontPx : (sizePx > kMaxFontPx ? kMaxFontPx : sizePx);
    auto key = std::make_tuple(path, sizePx, bold);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return it->second;
    TTF_Font* font = nullptr;
    if (!TTF_WasInit()) {
        spdlog::error("Font \"{}\" cannot be opened: SDL_ttf is not running", path);
    } else if (auto file = resources_.resolve(path)) {
        font = TTF_OpenFont(file->string().c_str(), sizePx);
        if (!font)
            spdlog::error("Font \"{}\" cannot be opened from {}: {}; give a .ttf file of the "
                          "content folder",
                          path, file->string(), TTF_GetError());
        else if (bold)
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    } else {
        spdlog::error("Font \"{}\" is not a file of the content folder", path);
    }
    // SDL_ttf must be running before a key is first requested: a stored nullptr is returned for
    // that key from then on.
    fonts_.emplace(std::move(key), font); // a failure is remembered, reported once
    return font;
}

} // namespace engine
