#pragma once
// Fonts opened once per (resource path, size in px, bold) and shared by every text that
// uses them; closed with the cache. A font that cannot be opened is reported once and
// remembered as missing.

#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Resources;

class FontCache {
public:
    explicit FontCache(Resources& resources) : resources_(resources) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font at a resource path ("fonts/DejaVuSans.ttf") at `sizePx` logical pixels,
    /// made bold by the font engine when `bold` is set; nullptr when it cannot be opened.
    TTF_Font* get(const std::string& path, int sizePx, bool bold);
    std::size_t size() const { return fonts_.size(); }

private:
    Resources& resources_;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*, std::less<>> fonts_;
};

} // namespace engine
