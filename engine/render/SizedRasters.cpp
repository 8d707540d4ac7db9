#include "engine/render/SizedRasters.h"

#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <spdlog/spdlog.h>
#include <vector>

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

/// `s` (kPictureFormat) turned clockwise by `radians` about its centre into a surface of its
/// turned bounds (each side grown by the same whole number of pixels on both ends, so the
/// centre stays on the same pixel grid), sampled bilinearly with premultiplied alpha.
SDL_Surface* turned(SDL_Surface* s, double radians) {
    const double c = std::cos(radians), sn = std::sin(radians);
    const double bw = std::fabs(s->w * c) + std::fabs(s->h * sn);
    const double bh = std::fabs(s->w * sn) + std::fabs(s->h * c);
    // (Rounding slack so that a half turn, exact in pixels, gains no border.)
    const int padX = std::max(0, int(std::ceil((bw - s->w) * 0.5 - 1e-6)));
    const int padY = std::max(0, int(std::ceil((bh - s->h) * 0.5 - 1e-6)));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w + 2 * padX, s->h + 2 * padY, 32,
                                                      SizedRasters::kPictureFormat);
    if (!out)
        return nullptr;
    const auto* src = static_cast<const std::uint8_t*>(s->pixels);
    auto texelAt = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(src + std::ptrdiff_t(y) * s->pitch)[x];
    };
    auto add = [](std::uint32_t p, double* acc, double weight) {
        const double a = double(p >> 24) * weight;
        acc[0] += a;
        acc[1] += double((p >> 16) & 0xFF) * a;
        acc[2] += double((p >> 8) & 0xFF) * a;
        acc[3] += double(p & 0xFF) * a;
    };
    auto texel = [&](int x, int y, double* acc, double weight) {
        if (x < 0 || y < 0 || x >= s->w || y >= s->h || weight <= 0.0)
            return;
        add(texelAt(x, y), acc, weight);
    };
    const double ocx = out->w * 0.5, ocy = out->h * 0.5, icx = s->w * 0.5, icy = s->h * 0.5;
    auto* dst = static_cast<std::uint8_t*>(out->pixels);
    for (int y = 0; y < out->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(dst + std::ptrdiff_t(y) * out->pitch);
        std::fill(row, row + out->w, 0u);
        const double dy = y + 0.5 - ocy;
        // Only pixels whose source point lies within a pixel of the picture can show any of
        // it: the span of the row where that holds (the line's crossing of the picture's
        // box, widened by a pixel either way); the rest stays transparent.
        double uLow = -1e30, uHigh = 1e30;
        const auto within = [&](double k, double offset, double limit) {
            // -1 < u * k + offset < limit
            if (std::fabs(k) < 1e-12)
                return offset > -1.0 && offset < limit;
            double a = (-1.0 - offset) / k, b = (limit - offset) / k;
            if (a > b)
                std::swap(a, b);
            uLow = std::max(uLow, a);
            uHigh = std::min(uHigh, b);
            return uLow < uHigh;
        };
        if (!within(c, dy * sn + icx - 0.5, double(s->w)) ||
            !within(-sn, dy * c + icy - 0.5, double(s->h)))
            continue;
        const int first = std::max(0, int(std::floor(uLow - 0.5 + ocx)) - 1);
        const int last = std::min(out->w - 1, int(std::ceil(uHigh - 0.5 + ocx)) + 1);
        for (int x = first; x <= last; ++x) {
            // The source point that turns onto this pixel's centre (screen y points down, so
            // a clockwise turn on screen is the usual rotation matrix).
            const double dx = x + 0.5 - ocx;
            const double sx = dx * c + dy * sn + icx - 0.5, sy = -dx * sn + dy * c + icy - 0.5;
            const double fx = std::floor(sx), fy = std::floor(sy);
            const int x0 = int(fx), y0 = int(fy);
            const double tx = sx - fx, ty = sy - fy;
            double acc[4] = {0, 0, 0, 0};
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < s->w && y0 + 1 < s->h) {
                // Wholly inside the picture (a weight of 0 adds nothing either way).
                const std::uint32_t p00 = texelAt(x0, y0), p10 = texelAt(x0 + 1, y0);
                const std::uint32_t p01 = texelAt(x0, y0 + 1), p11 = texelAt(x0 + 1, y0 + 1);
                if (((p00 | p10 | p01 | p11) >> 24) == 0)
                    continue; // transparent there
                add(p00, acc, (1 - tx) * (1 - ty));
                add(p10, acc, tx * (1 - ty));
                add(p01, acc, (1 - tx) * ty);
                add(p11, acc, tx * ty);
            } else {
                texel(x0, y0, acc, (1 - tx) * (1 - ty));
                texel(x0 + 1, y0, acc, tx * (1 - ty));
                texel(x0, y0 + 1, acc, (1 - tx) * ty);
                texel(x0 + 1, y0 + 1, acc, tx * ty);
            }
            if (acc[0] <= 0.0)
                continue;
            const auto ch = [](double v) { return std::uint32_t(std::clamp(v + 0.5, 0.0, 255.0)); };
            row[x] = ch(acc[0]) << 24 | ch(acc[1] / acc[0]) << 16 | ch(acc[2] / acc[0]) << 8 |
                     ch(acc[3] / acc[0]);
        }
    }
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

/// Multiplies the alpha of `s` (ARGB8888) by `alpha` (0..255) as SDL's alpha modulation
/// does (a * m / 255).
void fade(SDL_Surface* s, int alpha) {
    if (alpha >= 255)
        return;
    const auto m = std::uint32_t(std::max(alpha, 0));
    auto* base = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + std::ptrdiff_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t p = row[x];
            row[x] = (((p >> 24) * m / 255) << 24) | (p & 0x00FFFFFFu);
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
        for (auto& [k, v] : source.variants)
            drop(v);
        if (source.image)
            SDL_FreeSurface(source.image);
        if (source.upright)
            SDL_FreeSurface(source.upright);
    }
    sources_.clear();
}

void SizedRasters::drop(Variant& v) {
    if (v.texture)
        SDL_DestroyTexture(v.texture);
    v.texture = nullptr;
    bytes_ -= v.bytes;
    v.bytes = 0;
}

void SizedRasters::addVector(const Sprite* sprite, std::string svgText, bool copiesOnly) {
    Source& s = sources_[sprite];
    s.svg = std::move(svgText);
    s.copiesOnly = copiesOnly;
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
        for (const auto& [k, v] : source.variants)
            n += v.texture ? 1 : 0;
    return n;
}

int SizedRasters::turnSteps(int width, int height) {
    // A pixel at radius r moves r * step radians when the angle is rounded by half a step.
    const double radius = 0.5 * std::sqrt(double(width) * width + double(height) * height);
    const double step = 2.0 * double(kMaxTurnErrorPixels) / std::max(radius, 1.0);
    // A multiple of four, so that quarter and half turns (common in the levels' pieces) are
    // steps themselves and keep their exact pixels.
    static_assert(kMaxTurnSteps % 4 == 0);
    const int steps = std::clamp(int(std::ceil(2.0 * 3.14159265358979 / step)), 4, kMaxTurnSteps);
    return (steps + 3) / 4 * 4;
}

SizedRasters::Key SizedRasters::key(const Look& look) {
    const std::uint64_t flips = (look.flipX ? 1u : 0u) | (look.flipY ? 2u : 0u);
    return {std::uint64_t(look.width & 0xFFF) | std::uint64_t(look.height & 0xFFF) << 12 |
                flips << 24 | std::uint64_t(look.tint & 0xFFFFFF) << 26 |
                std::uint64_t(look.turn & 0x3FFF) << 50,
            std::uint32_t(std::clamp(look.alpha, 0, 255))};
}

SDL_Texture* SizedRasters::find(const Sprite& sprite, const Look& look) {
    if (look.width <= 0 || look.height <= 0 || look.width > kMaxSide || look.height > kMaxSide)
        return nullptr;
    if (look.turn != 0 && (look.width > kMaxTurnedSide || look.height > kMaxTurnedSide))
        return nullptr;
    auto it = sources_.find(&sprite);
    if (it == sources_.end() || !renderer_)
        return nullptr;
    Source& source = it->second;
    const Key k = key(look);
    if (auto found = source.variants.find(k); found != source.variants.end()) {
        found->second.lastDrawn = frame_;
        return found->second.texture; // nullptr when it could not be made: drawn as before
    }
    if (k.alpha != 255) {
        // Baked only once it stands still: drawn in enough frames, or often enough.
        Steadiness& w = source.waiting[k];
        if (w.lastFrame != frame_) {
            const bool again = w.frames > 0 && frame_ - w.lastFrame <= kSteadyAlphaGapFrames;
            w.frames = again ? w.frames + 1 : 1;
            w.draws = again ? w.draws : 0;
            w.lastFrame = frame_;
        }
        ++w.draws;
        if (w.frames < kSteadyAlphaFrames && w.draws < kSteadyAlphaDraws)
            return nullptr;
    }
    // A new look: made now unless this frame's budget or the memory is spent, or the
    // picture keeps changing its size (a tween), which the scaled drawing handles better.
    // Turned copies are bounded by their steps instead.
    const bool turn = look.turn != 0;
    if (frame_ - source.windowStart >= kNewSizesWindow) {
        source.windowStart = frame_;
        source.newSizes = 0;
    }
    // A picture without a texture of its own (Renderer::Load::whenDrawn) is drawn from
    // copies only: its sizes are not limited, and its first copy is made whatever the
    // frame's budget (drawing it otherwise means rasterising it at its full size).
    const bool noOwnTexture = source.copiesOnly && sprite.texture == nullptr;
    const bool firstOfItsOwn = noOwnTexture && source.variants.empty();
    long long& budget = turn ? turnedBudget_ : budget_;
    const bool steadyBake = k.alpha != 255 && budget <= 0 && steadyBakes_ > 0;
    if ((budget <= 0 && !firstOfItsOwn && !steadyBake) || bytes_ >= kMaxBytes ||
        (!noOwnTexture && !turn && source.newSizes >= kNewSizesPerWindow))
        return nullptr;
    if (deadline_ != 0 && SDL_GetPerformanceCounter() >= deadline_) {
        ++late_; // left to the next frame
        return nullptr;
    }
    const std::size_t plain = source.variants.size() - source.turned;
    if (!turn && plain >= kMaxSizesPerPicture) {
        auto oldest = source.variants.end();
        for (auto v = source.variants.begin(); v != source.variants.end(); ++v)
            if (!v->first.turned() &&
                (oldest == source.variants.end() || v->second.lastDrawn < oldest->second.lastDrawn))
                oldest = v;
        if (oldest == source.variants.end() || oldest->second.lastDrawn >= frame_)
            return nullptr; // every kept size is drawn in this frame
        drop(oldest->second);
        source.variants.erase(oldest);
    }
    if (steadyBake)
        --steadyBakes_;
    if (!turn)
        ++source.newSizes;
    else
        ++source.turned;
    Variant v;
    v.lastDrawn = frame_;
    if (SDL_Surface* s = make(sprite, source, look)) {
        v.bytes = (long long)s->w * s->h * 4;
        v.texture = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
        if (v.texture) {
            SDL_SetTextureBlendMode(v.texture, SDL_BLENDMODE_BLEND);
            ++made_;
        } else {
            v.bytes = 0;
        }
    }
    budget -= std::max(v.bytes / 4, 1ll);
    bytes_ += v.bytes;
    source.variants.emplace(k, v);
    source.waiting.erase(k);
    return v.texture;
}

SDL_Texture* SizedRasters::standIn(const Sprite& sprite, const Look& look, bool* baked) const {
    auto it = sources_.find(&sprite);
    if (it == sources_.end())
        return nullptr;
    // Mirroring and tint are bits 24 to 49 of a key's look.
    constexpr std::uint64_t kFlipsAndTint = ((std::uint64_t(1) << 26) - 1) << 24;
    Look plain = look;
    plain.turn = 0;
    const std::uint64_t wanted = key(plain).look & kFlipsAndTint;
    const std::uint64_t bare = key(Look{}).look & kFlipsAndTint;
    SDL_Texture* fallback = nullptr;
    for (const auto& [k, v] : it->second.variants) {
        if (!v.texture || k.turned() || k.alpha != 255)
            continue;
        if ((k.look & kFlipsAndTint) == wanted) {
            *baked = true;
            return v.texture;
        }
        if ((k.look & kFlipsAndTint) == bare)
            fallback = v.texture;
    }
    *baked = false;
    return fallback;
}

void SizedRasters::beginFrame(bool freshBudget) {
    ++frame_;
    if (freshBudget) {
        budget_ = kRasterPixelsPerFrame;
        turnedBudget_ = kTurnedPixelsPerFrame;
        steadyBakes_ = kSteadyBakesPerFrame;
    }
    deadline_ = 0;
    late_ = 0;
    if (frame_ % kSweepFrames != 0)
        return;
    for (auto& [sprite, source] : sources_) {
        for (auto v = source.variants.begin(); v != source.variants.end();) {
            if (v->second.lastDrawn + kUnusedFrames >= frame_) {
                ++v;
                continue;
            }
            drop(v->second);
            if (v->first.turned())
                --source.turned;
            v = source.variants.erase(v);
        }
        std::erase_if(source.waiting, [&](const auto& w) {
            return w.second.lastFrame + kSteadyAlphaGapFrames < frame_;
        });
    }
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

SDL_Surface* SizedRasters::uprightLook(const Sprite& sprite, const Source& source,
                                       const Look& look) {
    SDL_Surface* s = raster(sprite, source, look.width, look.height);
    if (!s) {
        spdlog::warn("A picture of {} x {} px cannot be made at {} x {} px ({}); it is drawn "
                     "scaled",
                     sprite.width, sprite.height, look.width, look.height, SDL_GetError());
        return nullptr;
    }
    mirror(s, std::uint8_t((look.flipX ? kFlipX : 0) | (look.flipY ? kFlipY : 0)));
    colour(s, look.tint);
    fade(s, look.alpha);
    return s;
}

SDL_Surface* SizedRasters::make(const Sprite& sprite, Source& source, const Look& look) {
    if (look.turn == 0)
        return uprightLook(sprite, source, look);
    // Shots fly at ever new angles: every angle of a look is turned from one upright raster
    // (rasterising an SVG costs many times what turning its pixels does).
    Look upright = look;
    upright.turn = 0;
    upright.turns = 1;
    const Key uprightKey = key(upright);
    if (!source.upright || !(source.uprightKey == uprightKey)) {
        SDL_Surface* fresh = uprightLook(sprite, source, upright);
        if (!fresh)
            return nullptr;
        if (source.upright)
            SDL_FreeSurface(source.upright);
        source.upright = fresh;
        source.uprightKey = uprightKey;
    }
    return turned(source.upright, 2.0 * 3.14159265358979 * look.turn / look.turns);
}

} // namespace engine
