#include "engine/render/SizedRasters.h"

#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <spdlog/spdlog.h>

namespace engine {

namespace {

constexpr std::uint8_t kFlipX = 1;
constexpr std::uint8_t kFlipY = 2;
static_assert(SizedRasters::kPictureFormat == SDL_PIXELFORMAT_ARGB8888);

/// `s` (kPictureFormat) brought to exactly width x height: a raster one pixel off from rounding is
/// cut or padded with transparent pixels, anything else is scaled (bilinear).
SDL_Surface* fitTo(SDL_Surface* s, int width, int height) {
    if (!s || (s->w == width && s->h == height))
        return s;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SizedRasters::kPictureFormat);
    if (out) {
        int rc = 0;
        if (std::abs(s->w - width) <= 1 && std::abs(s->h - height) <= 1) {
            SDL_FillRect(out, nullptr, 0);
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            SDL_Rect area{0, 0, std::min(s->w, width), std::min(s->h, height)};
            rc = SDL_BlitSurface(s, &area, out, nullptr);
        } else {
            rc = SDL_SoftStretchLinear(s, nullptr, out, nullptr);
        }
        if (rc != 0) {
            SDL_FreeSurface(out);
            out = nullptr;
        }
    }
    SDL_FreeSurface(s);
    return out;
}

/// Mirrors the pixels of `s` (32 bits a pixel) in place.
void mirror(SDL_Surface* s, std::uint8_t flips) {
    auto* base = static_cast<std::uint8_t*>(s->pixels);
    if (flips & kFlipX)
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(base + std::ptrdiff_t(y) * s->pitch);
            std::reverse(row, row + s->w);
        }
    if (flips & kFlipY) {
        std::vector<std::uint8_t> line(std::size_t(s->w) * 4);
        for (int top = 0, bottom = s->h - 1; top < bottom; ++top, --bottom) {
            std::uint8_t* a = base + std::ptrdiff_t(top) * s->pitch;
            std::uint8_t* b = base + std::ptrdiff_t(bottom) * s->pitch;
            std::memcpy(line.data(), a, line.size());
            std::memcpy(a, b, line.size());
            std::memcpy(b, line.data(), line.size());
        }
    }
}

/// Multiplies the colour channels of `s` (ARGB8888) by `tint` (0xRRGGBB) as SDL's colour
/// modulation does (c * m / 255).
void colour(SDL_Surface* s, std::uint32_t tint) {
    if (tint == SizedRasters::kWhite)
        return;
    const std::uint32_t r = (tint >> 16) & 0xFF, g = (tint >> 8) & 0xFF, b = tint & 0xFF;
    auto* base = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + std::ptrdiff_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t p = row[x];
            row[x] = (p & 0xFF000000u) | ((((p >> 16) & 0xFF) * r / 255) << 16) |
                     ((((p >> 8) & 0xFF) * g / 255) << 8) | ((p & 0xFF) * b / 255);
        }
    }
}

} // namespace

SDL_Surface* SizedRasters::inPictureFormat(SDL_Surface* s) {
    if (!s || s->format->format == kPictureFormat)
        return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, kPictureFormat, 0);
    SDL_FreeSurface(s);
    return converted;
}

void SizedRasters::clear() {
    for (auto& [sprite, source] : sources_) {
        for (Variant& v : source.variants)
            if (v.texture)
                SDL_DestroyTexture(v.texture);
        if (source.image)
            SDL_FreeSurface(source.image);
    }
    sources_.clear();
}

void SizedRasters::addVector(const Sprite* sprite, std::string svgText) {
    sources_[sprite].svg = std::move(svgText);
}

void SizedRasters::addImage(const Sprite* sprite, SDL_Surface* image) {
    image = inPictureFormat(image);
    if (!image)
        return;
    Source& s = sources_[sprite];
    if (s.image)
        SDL_FreeSurface(s.image);
    s.image = image;
}

std::size_t SizedRasters::held() const {
    std::size_t n = 0;
    for (const auto& [sprite, source] : sources_)
        for (const Variant& v : source.variants)
            n += v.texture ? 1 : 0;
    return n;
}

SDL_Texture* SizedRasters::find(const Sprite& sprite, int width, int height, bool flipX, bool flipY,
                                std::uint32_t tint) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    auto it = sources_.find(&sprite);
    if (it == sources_.end() || !renderer_)
        return nullptr;
    Source& source = it->second;
    const std::uint8_t flips = std::uint8_t((flipX ? kFlipX : 0) | (flipY ? kFlipY : 0));
    for (Variant& v : source.variants) {
        if (v.width != width || v.height != height || v.flips != flips || v.tint != tint)
            continue;
        v.lastDrawn = frame_;
        return v.texture; // nullptr when it could not be made: drawn scaled
    }
    // A new size: made now unless this frame's budget is spent or the picture keeps changing
    // its size (a tween), which the scaled drawing handles better.
    if (frame_ - source.windowStart >= kNewSizesWindow) {
        source.windowStart = frame_;
        source.newSizes = 0;
    }
    if (budget_ <= 0 || source.newSizes >= kNewSizesPerWindow)
        return nullptr;
    if (source.variants.size() >= kMaxSizesPerPicture) {
        auto oldest = std::min_element(
            source.variants.begin(), source.variants.end(),
            [](const Variant& a, const Variant& b) { return a.lastDrawn < b.lastDrawn; });
        if (oldest->lastDrawn >= frame_)
            return nullptr; // every kept size is drawn in this frame
        if (oldest->texture)
            SDL_DestroyTexture(oldest->texture);
        source.variants.erase(oldest);
    }
    budget_ -= (long long)width * height;
    ++source.newSizes;
    Variant v{width, height, flips, tint, nullptr, frame_};
    v.texture = make(sprite, source, v);
    source.variants.push_back(v);
    return v.texture;
}

void SizedRasters::beginFrame() {
    ++frame_;
    budget_ = kRasterPixelsPerFrame;
    if (frame_ % kSweepFrames != 0)
        return;
    for (auto& [sprite, source] : sources_)
        std::erase_if(source.variants, [this](const Variant& v) {
            if (v.lastDrawn + kUnusedFrames >= frame_)
                return false;
            if (v.texture)
                SDL_DestroyTexture(v.texture);
            return true;
        });
}

SDL_Surface* SizedRasters::raster(const Sprite& sprite, const Source& source, int width,
                                  int height) {
    if (source.image)
        return fitTo(SDL_DuplicateSurface(source.image), width, height);
    if (source.svg.empty() || sprite.width <= 0 || sprite.height <= 0)
        return nullptr;
    // Rasterised at the larger of the two scales, so both sides have enough pixels; a
    // picture drawn at its own proportions needs no scaling at all.
    SDL_RWops* rw = SDL_RWFromConstMem(source.svg.data(), int(source.svg.size()));
    if (!rw)
        return nullptr;
    const bool byWidth = double(width) / sprite.width >= double(height) / sprite.height;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, byWidth ? width : 0, byWidth ? 0 : height);
    SDL_RWclose(rw);
    return fitTo(inPictureFormat(s), width, height);
}

SDL_Texture* SizedRasters::make(const Sprite& sprite, const Source& source, const Variant& v) {
    SDL_Surface* s = raster(sprite, source, v.width, v.height);
    if (!s) {
        spdlog::warn("A picture of {} x {} px cannot be made at {} x {} px ({}); it is drawn "
                     "scaled",
                     sprite.width, sprite.height, v.width, v.height, SDL_GetError());
        return nullptr;
    }
    mirror(s, v.flips);
    colour(s, v.tint);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        ++made_;
    }
    return t;
}

} // namespace engine
