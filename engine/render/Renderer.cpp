#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/GraphicsDriver.h"
#include "engine/resources/Resources.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace engine {

namespace {

/// Logical pixels added around every changed step: a scaled, filtered or turned picture may
/// touch the pixel next to its rectangle.
constexpr int kChangeMargin = 2;
/// More changed steps than this in a frame: it is drawn in full.
constexpr std::size_t kMaxChangedSteps = 64;
/// Changed areas are merged down to at most this many.
constexpr std::size_t kMaxRedrawAreas = 8;
/// Changed areas covering more of the screen than this share: the frame is drawn in full.
constexpr double kFullRedrawShare = 0.5;
/// Moves per drawable an insertion pass may make to bring last frame's drawing order up to
/// date (walking enemies change their order by a little); more, and the order is sorted anew.
constexpr std::size_t kSortMovesPerDrawable = 4;

using Area = Renderer::ScreenArea;

bool emptyArea(const Area& a) {
    return a.w <= 0 || a.h <= 0;
}

Area intersection(const Area& a, const Area& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Area unionOf(const Area& a, const Area& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long long areaOf(const Area& a) {
    return (long long)a.w * a.h;
}

} // namespace

Renderer::Renderer(const EngineOptions& options, Resources& resources)
    : resources_(resources), width_(options.logicalWidth), height_(options.logicalHeight) {
    if (options.headless) {
        surface_ =
            SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SizedRasters::kPictureFormat);
        if (!surface_)
            throw std::runtime_error(std::string("cannot create the drawing surface: ") +
                                     SDL_GetError());
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
        window_ =
            SDL_CreateWindow(options.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED,
                             SDL_WINDOWPOS_CENTERED, options.windowWidth, options.windowHeight,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_)
            throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
        // A software renderer draws into the window's own surface. On X11, SDL would send
        // that surface to the window through an OpenGL texture, uploading and presenting the
        // whole screen every frame however little of it changed (and keeping the GPU's
        // threads busy, and loading the whole GL stack: on a machine without a GPU a shader
        // compiler of some 60 MB resident); shared-memory images send only the changed areas.
        // The environment's SDL_FRAMEBUFFER_ACCELERATION still decides when it is set.
        if (const char* video = SDL_GetCurrentVideoDriver();
            video && std::strcmp(video, "x11") == 0)
            SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        // SDL gathers the copies into batches itself unless a renderer is named (as
        // SDL_RENDER_DRIVER does), when it turns batching off in case the program draws
        // with the graphics library itself; this one draws only through SDL.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // An accelerated renderer that would not be: the software renderer instead, unless
        // a renderer was asked for by name (SDL_RENDER_DRIVER).
        const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool chooseFreely = !(asked && *asked);
        if (!chooseFreely || !displayWithoutDirectRendering(window_))
            renderer_ = SDL_CreateRenderer(window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        else
            spdlog::info("the display has no direct rendering: drawing with the software "
                         "renderer (set SDL_RENDER_DRIVER=opengl to use OpenGL)");
        if (renderer_ && chooseFreely && drawsOnTheProcessor(renderer_)) {
            spdlog::info("the graphics driver draws on the processor: drawing with the "
                         "software renderer (set SDL_RENDER_DRIVER=opengl to keep it)");
            SDL_DestroyRenderer(renderer_);
            renderer_ = nullptr;
        }
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_)
        throw std::runtime_error(std::string("cannot create the renderer: ") + SDL_GetError());
    rasters_.setRenderer(renderer_);
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    rasters_.clear();
    if (canvas_)
        SDL_DestroyTexture(canvas_);
    for (auto& [path, s] : sprites_)
        if (s && s->texture)
            SDL_DestroyTexture(s->texture);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
    if (window_)
        SDL_DestroyWindow(window_);
}

namespace {

/// Widens the box (x0, y0)-(x1, y1) to the bounds of that rectangle turned by `angleDeg`
/// about its centre, where SDL turns a copy.
void turnBounds(float& x0, float& y0, float& x1, float& y1, float angleDeg) {
    const float r = angleDeg * kDegToRad;
    const float cs = std::fabs(std::cos(r)), sn = std::fabs(std::sin(r));
    const float w = x1 - x0, h = y1 - y0;
    const float hx = (w * cs + h * sn) * 0.5f, hy = (w * sn + h * cs) * 0.5f;
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    x0 = cx - hx;
    x1 = cx + hx;
    y0 = cy - hy;
    y1 = cy + hy;
}

/// The size an SVG file gives itself (the root element's width and height, plain numbers
/// or pixels, rounded up as the SVG loader rounds them); false when it gives none.
bool svgOwnSize(const std::string& text, int& width, int& height) {
    const std::size_t open = text.find("<svg");
    const std::size_t close = open == std::string::npos ? open : text.find('>', open);
    if (close == std::string::npos)
        return false;
    const std::string root = text.substr(open, close - open);
    auto attribute = [&](const char* name, int& out) {
        const std::string key = std::string(" ") + name + "=\"";
        const std::size_t at = root.find(key);
        if (at == std::string::npos)
            return false;
        const char* first = root.c_str() + at + key.size();
        char* end = nullptr;
        const double v = std::strtod(first, &end);
        if (end == first || !(v > 0.0) || v > 1e5)
            return false;
        if (std::strncmp(end, "px", 2) == 0)
            end += 2;
        if (*end != '"')
            return false; // another unit: left to the loader
        out = int(std::ceil(v));
        return true;
    };
    return attribute("width", width) && attribute("height", height);
}

/// The bytes of `file`, read at once; empty when it cannot be read.
std::string wholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    const std::streamoff size = in.tellg();
    if (size <= 0)
        return {};
    std::string bytes(std::size_t(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size))
        return {};
    return bytes;
}

/// The picture in the bytes of an .svg file, loaded as loading the file does.
SDL_Surface* svgPicture(const std::string& text) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    return rw ? IMG_LoadTyped_RW(rw, 1, "svg") : nullptr;
}

} // namespace

const Sprite* Renderer::sprite(const std::string& path, Load load) {
    if (path.empty())
        return nullptr;
    if (auto it = sprites_.find(path); it != sprites_.end()) {
        if (load == Load::now && it->second && deferred_.contains(it->second.get()))
            ownTexture(*it->second);
        return it->second.get();
    }
    std::unique_ptr<Sprite> s;
    if (auto file = resources_.resolve(path)) {
        std::string svg;
        if (file->extension() == ".svg")
            svg = wholeFile(*file);
        int w = 0, h = 0;
        if (load == Load::whenDrawn && !svg.empty() && svgOwnSize(svg, w, h)) {
            // Drawn from copies at its drawn sizes; its own texture waits until needed.
            s = std::make_unique<Sprite>();
            s->width = w;
            s->height = h;
            deferred_.emplace(s.get(), *file);
            rasters_.addVector(s.get(), std::move(svg), (long long)w * h > kCopiesOnlyPixels);
        } else if (SDL_Surface* img = SizedRasters::inPictureFormat(
                       svg.empty() ? IMG_Load(file->string().c_str()) : svgPicture(svg))) {
            s = std::make_unique<Sprite>();
            s->width = img->w;
            s->height = img->h;
            s->texture = SDL_CreateTextureFromSurface(renderer_, img);
            SDL_SetTextureBlendMode(s->texture, SDL_BLENDMODE_BLEND);
            // Kept to be drawn again at other sizes (SizedRasters).
            if (!svg.empty()) {
                rasters_.addVector(s.get(), std::move(svg));
                SDL_FreeSurface(img);
            } else {
                rasters_.addImage(s.get(), img);
            }
        } else {
            spdlog::error("Sprite \"{}\" cannot be loaded from {}: {}", path, file->string(),
                          IMG_GetError());
        }
    } else {
        spdlog::error("Sprite \"{}\" is not a file of the content folder", path);
    }
    const Sprite* raw = s.get();
    sprites_.emplace(path, std::move(s)); // a failure is remembered, reported once
    return raw;
}

void Renderer::holdUntilReady() {
    holding_ = true;
    heldInARow_ = 0;
}

bool Renderer::outOfTime() {
    if (heldDeadline_ == 0 || !recording_)
        return false;
    if (!cutShort_ && SDL_GetPerformanceCounter() >= heldDeadline_)
        cutShort_ = true;
    return cutShort_;
}

SDL_Texture* Renderer::ownTexture(const Sprite& s) {
    auto it = deferred_.find(&s);
    if (it == deferred_.end())
        return s.texture;
    const std::filesystem::path file = it->second;
    deferred_.erase(it);
    // The sprite is one of sprites_, owned here; only its texture is filled in.
    Sprite& owned = const_cast<Sprite&>(s);
    SDL_Surface* img = SizedRasters::inPictureFormat(IMG_Load(file.string().c_str()));
    if (!img) {
        spdlog::error("Sprite {} cannot be loaded: {}", file.string(), IMG_GetError());
        return nullptr;
    }
    owned.texture = SDL_CreateTextureFromSurface(renderer_, img);
    if (owned.texture)
        SDL_SetTextureBlendMode(owned.texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(img);
    return owned.texture;
}

float Renderer::pixelsPerUnit() const {
    const float size = camera_ ? camera_->orthographicSize : 3.6f;
    return height_ / (2.0f * (size > 0 ? size : 1.0f));
}

Vec2 Renderer::cameraCenter() const {
    return camera_ ? camera_->transform().position().xy() : Vec2{};
}

Vec2 Renderer::worldToScreen(Vec2 world) const {
    const float ppu = pixelsPerUnit();
    const Vec2 c = cameraCenter();
    return {width_ * 0.5f + (world.x - c.x) * ppu, height_ * 0.5f - (world.y - c.y) * ppu};
}

Vec2 Renderer::screenToWorld(Vec2 screen) const {
    const float ppu = pixelsPerUnit();
    const Vec2 c = cameraCenter();
    return {c.x + (screen.x - width_ * 0.5f) / ppu, c.y - (screen.y - height_ * 0.5f) / ppu};
}

Vec2 Renderer::windowToLogical(Vec2 p) const {
    if (!window_)
        return p;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0)
        return p;
    const float scale = std::min(float(ww) / width_, float(wh) / height_);
    const float ox = (ww - width_ * scale) * 0.5f, oy = (wh - height_ * scale) * 0.5f;
    return {(p.x - ox) / scale, (p.y - oy) / scale};
}

void Renderer::add(Drawable* d) {
    if (d->listed_ < drawables_.size() && drawables_[d->listed_] == d)
        return;
    if (d->sequence_ == 0)
        d->sequence_ = nextSequence_++;
    d->listed_ = drawables_.size();
    drawables_.push_back(d);
    added_.push_back(d);
    dirty_ = true;
}

void Renderer::remove(Drawable* d) {
    if (!(d->listed_ < drawables_.size() && drawables_[d->listed_] == d))
        return;
    Drawable* last = drawables_.back();
    drawables_[d->listed_] = last;
    last->listed_ = d->listed_;
    drawables_.pop_back();
    d->listed_ = Drawable::kUnlisted;
    // Out of the drawing order: its entry is emptied (or it was added since the last sort).
    if (d->slot_ < sorted_.size() && sorted_[d->slot_].drawable == d)
        sorted_[d->slot_].drawable = nullptr;
    else if (auto it = std::find(added_.begin(), added_.end(), d); it != added_.end())
        added_.erase(it);
    d->slot_ = Drawable::kUnlisted;
    dirty_ = true;
}

namespace {

/// Sorts [first, last) by `before` with an insertion pass, which is quick on a range that is
/// sorted but for a few entries; false (the range left in some order) once it would take
/// more than `moves` moves.
template <class It, class Before>
bool insertionSort(It first, It last, Before before, std::size_t moves) {
    for (It i = first; i != last; ++i) {
        auto entry = *i;
        It j = i;
        for (; j != first && before(entry, *(j - 1)); --j) {
            *j = *(j - 1);
            if (moves-- == 0) {
                *(j - 1) = entry;
                return false;
            }
        }
        *j = entry;
    }
    return true;
}

} // namespace

void Renderer::sortDrawables() {
    // Orders change freely (walking enemies change theirs every frame), so the keys are read
    // again every frame, in last frame's order: the list is then usually still sorted, or
    // nearly, which is cheap to check and to sort. Drawables that came since are sorted
    // apart and merged in; those that went leave empty entries, dropped here.
    const auto before = [](const DrawKey& a, const DrawKey& b) {
        if (a.screenSpace != b.screenSpace)
            return !a.screenSpace;
        if (a.sortingLayer != b.sortingLayer)
            return a.sortingLayer < b.sortingLayer;
        if (a.order != b.order)
            return a.order < b.order;
        return a.sequence < b.sequence;
    };
    const auto keyOf = [](Drawable* d) {
        return DrawKey{d->screenSpace(), d->sortingLayer, d->order, d->sequence(), d};
    };
    if (dirty_)
        std::erase_if(sorted_, [](const DrawKey& k) { return k.drawable == nullptr; });
    for (DrawKey& k : sorted_)
        k = keyOf(k.drawable);
    const auto sortRange = [&](std::vector<DrawKey>::iterator first,
                               std::vector<DrawKey>::iterator last) {
        if (!std::is_sorted(first, last, before) &&
            !insertionSort(first, last, before, std::size_t(last - first) * kSortMovesPerDrawable))
            std::sort(first, last, before);
    };
    sortRange(sorted_.begin(), sorted_.end());
    if (dirty_ && !added_.empty()) {
        const std::size_t kept = sorted_.size();
        for (Drawable* d : added_)
            sorted_.push_back(keyOf(d));
        std::sort(sorted_.begin() + std::ptrdiff_t(kept), sorted_.end(), before);
        mergeSpace_.clear();
        std::merge(sorted_.begin(), sorted_.begin() + std::ptrdiff_t(kept),
                   sorted_.begin() + std::ptrdiff_t(kept), sorted_.end(),
                   std::back_inserter(mergeSpace_), before);
        std::swap(sorted_, mergeSpace_);
    }
    added_.clear();
    dirty_ = false;
    for (std::size_t i = 0; i < sorted_.size(); ++i)
        sorted_[i].drawable->slot_ = i;
}

void Renderer::DrawList::clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
}

void Renderer::drawFrame() {
    const Color bg = camera_ ? camera_->background : Color{34, 40, 49, 255};
    drawing_.clear();
    recording_ = true;
    // The logical area in the camera's colour; letterbox bars stay black.
    fillScreenRect({0, 0}, {float(width_), float(height_)}, bg);
    drawCalls_ = 0;
    culledCalls_ = 0;
    outputScaleX_ = outputScaleY_ = 1.0f;
    SDL_RenderGetScale(renderer_, &outputScaleX_, &outputScaleY_);
    if (!(outputScaleX_ > 0.0f) || !(outputScaleY_ > 0.0f))
        outputScaleX_ = outputScaleY_ = 1.0f;
    // The frames of one hold and the frame shown after them share one budget for copies:
    // together they are the first frame of the new screen.
    rasters_.beginFrame(!holding_ || heldInARow_ == 0);
    // A held frame draws (and makes pictures) until its deadline.
    heldDeadline_ =
        holding_ ? SDL_GetPerformanceCounter() +
                       Uint64(kHeldFrameDrawMs * 1e-3 * double(SDL_GetPerformanceFrequency()))
                 : 0;
    cutShort_ = false;
    rasters_.setDeadline(heldDeadline_);
    sortDrawables();
    for (const DrawKey& k : sorted_) // (one removed while drawing leaves an empty entry)
        if (k.drawable && k.drawable->visible && k.drawable->isActiveAndEnabled()) {
            if (outOfTime())
                break;
            k.drawable->draw(*this);
        }
    recording_ = false;
    rasters_.setDeadline(0);
    heldDeadline_ = 0;
    const bool endsHold = holding_;
    if (holding_) {
        if ((cutShort_ || rasters_.late() > 0) && ++heldInARow_ < kMaxHeldFrames) {
            ++framesHeld_;
            lastShown_ = false; // the screen keeps the picture it had
            return;
        }
        holding_ = false; // whole, or held long enough: shown
    }

    lastShown_ = redrawNext_ || !skipUnchanged_ || !(drawing_ == shown_);
    if (!lastShown_) {
        ++framesSkipped_; // the window still shows this very picture
        if (!endsHold)
            prepareSome();
        return;
    }
    ++framesShown_;
    redrawn_.clear();
    if (partialRedraw_ && !redrawNext_ && !changedAreas(shown_, drawing_, redrawn_))
        redrawn_.clear();
    redrawNext_ = false;
    show(redrawn_);
    std::swap(drawing_, shown_);
    if (!endsHold) // (the first frame of a new screen is shown as soon as it can be)
        prepareSome();
}

void Renderer::prepare(const std::vector<std::string>& paths) {
    // (A picture loaded without its texture yet is made too.)
    for (const std::string& path : paths) {
        const auto it = path.empty() ? sprites_.end() : sprites_.find(path);
        if (!path.empty() &&
            (it == sprites_.end() || (it->second && deferred_.contains(it->second.get()))))
            toPrepare_.push_back(path);
    }
}

void Renderer::prepareSome() {
    if (toPrepare_.empty())
        return;
    const Uint64 stop = SDL_GetPerformanceCounter() +
                        Uint64(kPrepareMsPerFrame * 1e-3 * double(SDL_GetPerformanceFrequency()));
    while (!toPrepare_.empty() && SDL_GetPerformanceCounter() < stop) {
        const std::string path = std::move(toPrepare_.front());
        toPrepare_.pop_front();
        // A large picture only reads its file: it is drawn from copies at its drawn sizes.
        const Sprite* s = sprite(path, Load::whenDrawn);
        if (s && deferred_.contains(s) && (long long)s->width * s->height <= kCopiesOnlyPixels)
            ownTexture(*s);
    }
}

void Renderer::show(const std::vector<ScreenArea>& areas) {
    // The frame drawn in full when `only` is empty, else only within those areas.
    const auto drawList = [&](const std::vector<ScreenArea>& only) {
        if (only.empty()) {
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            replay(drawing_, nullptr);
        } else {
            for (const ScreenArea& a : only)
                replay(drawing_, &a);
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    };
    if (!partialRedraw_ || !window_) {
        // Headless: the memory surface keeps its picture; drawn as always.
        drawList(areas);
        if (window_)
            SDL_RenderPresent(renderer_);
        return;
    }
    if (software_) {
        // The window's surface keeps its picture: drawn there, and only the changed parts
        // are sent to the window.
        drawList(areas);
        if (areas.empty()) {
            SDL_RenderPresent(renderer_);
            return;
        }
        SDL_RenderFlush(renderer_);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        const float scale = std::min(float(ow) / float(width_), float(oh) / float(height_));
        const float ox = (float(ow) - float(width_) * scale) * 0.5f;
        const float oy = (float(oh) - float(height_) * scale) * 0.5f;
        std::vector<SDL_Rect> rects;
        const Area output{0, 0, ow, oh};
        for (const ScreenArea& a : areas) {
            const int x0 = int(std::floor(ox + float(a.x) * scale)) - 1;
            const int y0 = int(std::floor(oy + float(a.y) * scale)) - 1;
            const int x1 = int(std::ceil(ox + float(a.x + a.w) * scale)) + 1;
            const int y1 = int(std::ceil(oy + float(a.y + a.h) * scale)) + 1;
            const Area r = intersection({x0, y0, x1 - x0, y1 - y0}, output);
            if (!emptyArea(r))
                rects.push_back({r.x, r.y, r.w, r.h});
        }
        if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) != 0)
            SDL_RenderPresent(renderer_);
        return;
    }
    // A GPU window loses its back buffer with every present: the picture is kept in a
    // texture of the output's size, drawn there with the same logical size (so the same
    // letterboxing and scale), then copied to the window whole.
    bool fresh = false;
    SDL_Texture* kept = canvas(fresh);
    if (!kept || SDL_SetRenderTarget(renderer_, kept) != 0) {
        redrawn_.clear();
        drawList(redrawn_);
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
    if (fresh)
        redrawn_.clear(); // nothing kept yet
    drawList(redrawn_);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderCopy(renderer_, kept, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    SDL_RenderSetLogicalSize(renderer_, width_, height_);
}

SDL_Texture* Renderer::canvas(bool& fresh) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (ow <= 0 || oh <= 0)
        return nullptr;
    if (canvas_ && canvasW_ == ow && canvasH_ == oh)
        return canvas_;
    if (canvas_)
        SDL_DestroyTexture(canvas_);
    canvas_ =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, ow, oh);
    canvasW_ = ow;
    canvasH_ = oh;
    fresh = true;
    if (!canvas_) {
        spdlog::warn("No kept picture for drawing changed areas only ({}): every frame is "
                     "drawn in full",
                     SDL_GetError());
        partialRedraw_ = false;
        return nullptr;
    }
    SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(canvas_, SDL_ScaleModeNearest);
    return canvas_;
}

void Renderer::replay(const DrawList& list, const ScreenArea* area) {
    if (!area) {
        for (const Command& c : list.commands)
            execute(c, list);
        return;
    }
    const SDL_Rect whole{area->x, area->y, area->w, area->h};
    SDL_RenderSetClipRect(renderer_, &whole);
    bool nothingShows = false; // the step's own clip lies outside the area
    for (const Command& c : list.commands) {
        switch (c.kind) {
        case Command::Kind::clip: {
            const Area inside = intersection({c.sx, c.sy, c.sw, c.sh}, *area);
            nothingShows = emptyArea(inside);
            if (!nothingShows) {
                const SDL_Rect r{inside.x, inside.y, inside.w, inside.h};
                SDL_RenderSetClipRect(renderer_, &r);
            }
            break;
        }
        case Command::Kind::unclip:
            nothingShows = false;
            SDL_RenderSetClipRect(renderer_, &whole);
            break;
        default:
            if (!nothingShows && !emptyArea(intersection(bounds(c, list), *area)))
                execute(c, list);
            break;
        }
    }
}

Renderer::ScreenArea Renderer::bounds(const Command& c, const DrawList& list) const {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    switch (c.kind) {
    case Command::Kind::copy:
    case Command::Kind::fill: {
        x0 = std::min(c.x, c.x + c.w);
        x1 = std::max(c.x, c.x + c.w);
        y0 = std::min(c.y, c.y + c.h);
        y1 = std::max(c.y, c.y + c.h);
        if (c.kind == Command::Kind::copy && c.angle != 0.0f)
            turnBounds(x0, y0, x1, y1, c.angle);
        break;
    }
    case Command::Kind::triangles: {
        if (c.vertexCount == 0)
            return {};
        const Vertex& first = list.vertices[c.firstVertex];
        x0 = x1 = first.x;
        y0 = y1 = first.y;
        for (std::uint32_t i = 1; i < c.vertexCount; ++i) {
            const Vertex& v = list.vertices[c.firstVertex + i];
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        break;
    }
    case Command::Kind::clip:
    case Command::Kind::unclip:
        return {};
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return {0, 0, width_, height_};
    // Clamped to the screen first, so far-off coordinates cannot overflow.
    const auto clampX = [&](float v) { return std::clamp(v, -1.0f, float(width_) + 1.0f); };
    const auto clampY = [&](float v) { return std::clamp(v, -1.0f, float(height_) + 1.0f); };
    const int ix0 = int(std::floor(clampX(x0))) - kChangeMargin;
    const int iy0 = int(std::floor(clampY(y0))) - kChangeMargin;
    const int ix1 = int(std::ceil(clampX(x1))) + kChangeMargin;
    const int iy1 = int(std::ceil(clampY(y1))) + kChangeMargin;
    return intersection({ix0, iy0, ix1 - ix0, iy1 - iy0}, {0, 0, width_, height_});
}

bool Renderer::sameStep(const Command& a, const DrawList& la, const Command& b,
                        const DrawList& lb) {
    if (a.kind != b.kind)
        return false;
    if (a.kind != Command::Kind::triangles)
        return a == b;
    Command a2 = a, b2 = b; // the triangles are compared by their corners, not their place
    a2.firstVertex = b2.firstVertex = 0;
    a2.firstIndex = b2.firstIndex = 0;
    if (!(a2 == b2))
        return false;
    return std::equal(la.vertices.begin() + a.firstVertex,
                      la.vertices.begin() + a.firstVertex + a.vertexCount,
                      lb.vertices.begin() + b.firstVertex) &&
           std::equal(la.indices.begin() + a.firstIndex,
                      la.indices.begin() + a.firstIndex + a.indexCount,
                      lb.indices.begin() + b.firstIndex);
}

bool Renderer::changedAreas(const DrawList& before, const DrawList& after,
                            std::vector<ScreenArea>& areas) const {
    const auto& was = before.commands;
    const auto& now = after.commands;
    // A pixel outside every changed step is covered by the same steps in the same order in
    // both frames, so it keeps its colour. The steps alike at the start and at the end are
    // matched; between them, steps are matched one by one when both frames have as many,
    // else all of them changed.
    std::size_t head = 0;
    while (head < was.size() && head < now.size() && sameStep(was[head], before, now[head], after))
        ++head;
    std::size_t tail = 0;
    while (tail < was.size() - head && tail < now.size() - head &&
           sameStep(was[was.size() - 1 - tail], before, now[now.size() - 1 - tail], after))
        ++tail;
    std::vector<ScreenArea> changed;
    const auto isClip = [](const Command& c) {
        return c.kind == Command::Kind::clip || c.kind == Command::Kind::unclip;
    };
    const auto add = [&](const Command& c, const DrawList& list) {
        if (isClip(c))
            return false; // what it clips is not known here
        const ScreenArea b = bounds(c, list);
        if (!emptyArea(b))
            changed.push_back(b);
        return changed.size() <= kMaxChangedSteps;
    };
    const std::size_t wasEnd = was.size() - tail, nowEnd = now.size() - tail;
    if (wasEnd - head == nowEnd - head) {
        for (std::size_t i = head; i < wasEnd; ++i)
            if (!sameStep(was[i], before, now[i], after) &&
                (!add(was[i], before) || !add(now[i], after)))
                return false;
    } else {
        for (std::size_t i = head; i < wasEnd; ++i)
            if (!add(was[i], before))
                return false;
        for (std::size_t i = head; i < nowEnd; ++i)
            if (!add(now[i], after))
                return false;
    }
    // Overlapping areas become one; then the two whose union grows least, until few are left.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < changed.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < changed.size() && !merged; ++j)
                if (!emptyArea(intersection(changed[i], changed[j]))) {
                    changed[i] = unionOf(changed[i], changed[j]);
                    changed.erase(changed.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
        if (!merged && changed.size() > kMaxRedrawAreas) {
            std::size_t bi = 0, bj = 1;
            long long best = -1;
            for (std::size_t i = 0; i < changed.size(); ++i)
                for (std::size_t j = i + 1; j < changed.size(); ++j) {
                    const long long growth = areaOf(unionOf(changed[i], changed[j])) -
                                             areaOf(changed[i]) - areaOf(changed[j]);
                    if (best < 0 || growth < best) {
                        best = growth;
                        bi = i;
                        bj = j;
                    }
                }
            changed[bi] = unionOf(changed[bi], changed[bj]);
            changed.erase(changed.begin() + std::ptrdiff_t(bj));
            merged = true;
        }
    }
    long long total = 0;
    for (const ScreenArea& a : changed)
        total += areaOf(a);
    if (double(total) > kFullRedrawShare * double(width_) * double(height_))
        return false;
    areas = std::move(changed);
    return true;
}

std::uintptr_t Renderer::textureTag(SDL_Texture* texture) {
    if (!texture)
        return 0;
    // SDL clears a new texture's user data, so a texture made at the address of a destroyed
    // one gets a tag of its own.
    if (void* tag = SDL_GetTextureUserData(texture))
        return reinterpret_cast<std::uintptr_t>(tag);
    const std::uintptr_t tag = nextTextureTag_++;
    SDL_SetTextureUserData(texture, reinterpret_cast<void*>(tag));
    return tag;
}

void Renderer::submit(const Command& c) {
    if (recording_)
        drawing_.commands.push_back(c);
    else
        execute(c, drawing_); // drawn outside a frame: at once, as SDL would
}

void Renderer::execute(const Command& c, const DrawList& list) {
    switch (c.kind) {
    case Command::Kind::copy: {
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        const SDL_Rect src{c.sx, c.sy, c.sw, c.sh};
        const SDL_FRect dst{c.x, c.y, c.w, c.h};
        SDL_RenderCopyExF(renderer_, c.texture, c.wholeTexture ? nullptr : &src, &dst, c.angle,
                          nullptr, SDL_RendererFlip(c.flip));
        break;
    }
    case Command::Kind::fill: {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const SDL_FRect r{c.x, c.y, c.w, c.h};
        // An opaque colour blended is the colour itself: filled without blending, much
        // faster on a software renderer.
        const bool opaque = c.a == 255;
        if (opaque)
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &r);
        if (opaque)
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        break;
    }
    case Command::Kind::triangles: {
        std::vector<SDL_Vertex> vertices;
        vertices.reserve(c.vertexCount);
        for (std::uint32_t i = 0; i < c.vertexCount; ++i) {
            const Vertex& v = list.vertices[c.firstVertex + i];
            vertices.push_back({{v.x, v.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
        }
        if (c.texture) {
            SDL_SetTextureColorMod(c.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(c.texture, 255);
        }
        SDL_RenderGeometry(renderer_, c.texture, vertices.data(), int(vertices.size()),
                           list.indices.data() + c.firstIndex, int(c.indexCount));
        break;
    }
    case Command::Kind::clip: {
        const SDL_Rect rect{c.sx, c.sy, c.sw, c.sh};
        SDL_RenderSetClipRect(renderer_, &rect);
        break;
    }
    case Command::Kind::unclip:
        SDL_RenderSetClipRect(renderer_, nullptr);
        break;
    }
}

void Renderer::drawTexturePart(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dst,
                               std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a,
                               int flip) {
    if (!texture)
        return;
    Command c = copyCommand(texture, r, g, b, a, dst, flip);
    c.wholeTexture = false;
    c.sx = source.x;
    c.sy = source.y;
    c.sw = source.w;
    c.sh = source.h;
    submit(c);
}

Renderer::Command Renderer::copyCommand(SDL_Texture* texture, std::uint8_t r, std::uint8_t g,
                                        std::uint8_t b, std::uint8_t a, const SDL_FRect& dst,
                                        int flip) {
    Command c;
    c.kind = Command::Kind::copy;
    c.texture = texture;
    c.textureTag = textureTag(texture);
    c.r = r;
    c.g = g;
    c.b = b;
    c.a = a;
    c.x = dst.x;
    c.y = dst.y;
    c.w = dst.w;
    c.h = dst.h;
    c.flip = flip;
    return c;
}

void Renderer::drawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                             const int* indices, int indexCount) {
    if (vertexCount <= 0 || indexCount <= 0)
        return;
    Command c;
    c.kind = Command::Kind::triangles;
    c.texture = texture;
    c.textureTag = textureTag(texture);
    c.firstVertex = std::uint32_t(drawing_.vertices.size());
    c.vertexCount = std::uint32_t(vertexCount);
    c.firstIndex = std::uint32_t(drawing_.indices.size());
    c.indexCount = std::uint32_t(indexCount);
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_Vertex& v = vertices[i];
        drawing_.vertices.push_back({v.position.x, v.position.y, v.color.r, v.color.g, v.color.b,
                                     v.color.a, v.tex_coord.x, v.tex_coord.y});
    }
    drawing_.indices.insert(drawing_.indices.end(), indices, indices + indexCount);
    submit(c);
}

void Renderer::setClip(const SDL_Rect* rect) {
    Command c;
    c.kind = rect ? Command::Kind::clip : Command::Kind::unclip;
    if (rect) {
        c.sx = rect->x;
        c.sy = rect->y;
        c.sw = rect->w;
        c.sh = rect->h;
    }
    submit(c);
}

bool Renderer::capture(const std::filesystem::path& file) {
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot)
        return false;
    SDL_Rect area{0, 0, width_, height_};
    bool ok = true;
    if (surface_) {
        SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(surface_, nullptr, shot, nullptr);
    } else {
        if (!lastShown_) {
            // An unchanged frame drew nothing into the window's back buffer: the picture on
            // screen is drawn there again to be read.
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            for (const Command& c : shown_.commands)
                execute(c, shown_);
        }
        SDL_RenderSetLogicalSize(renderer_, 0, 0);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        SDL_Surface* full = SDL_CreateRGBSurfaceWithFormat(0, ow, oh, 32, SDL_PIXELFORMAT_RGBA32);
        ok = full && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, full->pixels,
                                          full->pitch) == 0;
        if (ok) {
            // Only the letterboxed view, not the bars of a window of another shape: the
            // logical screen scaled by the smaller ratio, centred (as SDL places it).
            const float scale = std::min(float(ow) / float(width_), float(oh) / float(height_));
            const int w = int(std::lround(float(width_) * scale));
            const int h = int(std::lround(float(height_) * scale));
            SDL_Rect view{(ow - w) / 2, (oh - h) / 2, w, h};
            SDL_BlitScaled(full, &view, shot, &area);
        }
        if (full)
            SDL_FreeSurface(full);
        SDL_RenderSetLogicalSize(renderer_, width_, height_);
    }
    ok = ok && IMG_SavePNG(shot, file.string().c_str()) == 0;
    if (!ok)
        spdlog::error("Cannot write the screen capture {}: {}", file.string(), SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

bool Renderer::outsideScreen(Vec2 topLeft, Vec2 size, float angleDeg) const {
    float minX = std::min(topLeft.x, topLeft.x + size.x);
    float maxX = std::max(topLeft.x, topLeft.x + size.x);
    float minY = std::min(topLeft.y, topLeft.y + size.y);
    float maxY = std::max(topLeft.y, topLeft.y + size.y);
    if (angleDeg != 0.0f)
        turnBounds(minX, minY, maxX, maxY, angleDeg);
    return maxX <= 0.0f || maxY <= 0.0f || minX >= float(width_) || minY >= float(height_);
}

void Renderer::drawScreen(const Sprite& s, Vec2 topLeft, Vec2 size, Color tint, float angle,
                          bool flipX, bool flipY) {
    const bool deferred = !s.texture && deferred_.contains(&s);
    // A large picture is drawn from copies only; a small one gets its own texture when it
    // is drawn at its own size or has no copy for a look.
    const bool copiesOnly = deferred && (long long)s.width * s.height > kCopiesOnlyPixels;
    if ((!s.texture && !deferred) || tint.a <= 0.0f)
        return;
    if (outsideScreen(topLeft, size, angle)) {
        ++culledCalls_;
        return;
    }
    SDL_Texture* texture = s.texture;
    Uint8 r = Uint8(tint.r), g = Uint8(tint.g), b = Uint8(tint.b);
    SizedRasters::Look look;
    // The renderer draws whole output pixels (a software renderer cuts the fraction off).
    look.width = int(size.x * outputScaleX_);
    look.height = int(size.y * outputScaleY_);
    look.flipX = flipX;
    look.flipY = flipY;
    look.tint = std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    // Quarter turns (pieces of the level laid sideways) are exact pixel moves that SDL does
    // cheaply itself, placed its own way; only other angles (flying shots) get turned copies.
    const bool turnedCopy = software_ && std::fmod(angle, 90.0f) != 0.0f;
    if (turnedCopy) {
        look.turns = SizedRasters::turnSteps(look.width, look.height);
        const double turn = std::fmod(double(angle) / 360.0, 1.0);
        look.turn = int(std::lround((turn < 0 ? turn + 1.0 : turn) * look.turns)) % look.turns;
    }
    // A software renderer blends a picture drawn with an opacity of its own through slow
    // generic code; a standing translucent picture gets that opacity baked into a copy.
    Uint8 alpha = Uint8(tint.a);
    const bool bakeAlpha = software_ && alpha < 255;
    // (A picture without its own texture yet is drawn from a copy even at its own size.)
    const bool plainCopy = look.width == s.width && look.height == s.height && !flipX && !flipY &&
                           look.tint == SizedRasters::kWhite && !turnedCopy && !bakeAlpha &&
                           !copiesOnly;
    if (sizedCopies_ && !plainCopy) {
        SDL_Texture* sized = nullptr;
        if (bakeAlpha) {
            look.alpha = alpha;
            sized = rasters_.find(s, look);
            if (sized)
                alpha = 255; // in the copy
            look.alpha = 255;
        }
        if (!sized && (look.width != s.width || look.height != s.height || flipX || flipY ||
                       look.tint != SizedRasters::kWhite || turnedCopy || copiesOnly))
            sized = rasters_.find(s, look);
        if (sized) {
            texture = sized;
            flipX = flipY = false; // mirrored and tinted in the copy
            r = g = b = 255;
            if (turnedCopy) {
                // Turned in the copy too: its bounds, centred where the sprite's centre is.
                int tw = 0, th = 0;
                SDL_QueryTexture(sized, nullptr, nullptr, &tw, &th);
                const float padX = float((tw - look.width) / 2) / outputScaleX_;
                const float padY = float((th - look.height) / 2) / outputScaleY_;
                topLeft = {topLeft.x - padX, topLeft.y - padY};
                size = {float(tw) / outputScaleX_, float(th) / outputScaleY_};
                angle = 0.0f;
            }
        }
    }
    if (!texture && copiesOnly && sizedCopies_ && !turnedCopy) {
        // Its copy comes with a later frame's budget: one of its copies stands in, scaled.
        bool baked = false;
        if ((texture = rasters_.standIn(s, look, &baked)) && baked) {
            flipX = flipY = false;
            r = g = b = 255;
        }
    }
    if (!texture && rasters_.late() > 0)
        return; // a held frame past its deadline: not shown, its copy comes in the next one
    if (!texture)
        texture = ownTexture(s); // no copy can be made: the picture's own, made now
    if (!texture)
        return;
    const SDL_FRect dst{topLeft.x, topLeft.y, size.x, size.y};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    Command c = copyCommand(texture, r, g, b, alpha, dst, flip);
    c.angle = angle;
    submit(c);
    ++drawCalls_;
    if (recorded_)
        recorded_->push_back({texture, r, g, b, alpha, dst.x, dst.y, dst.w, dst.h, angle, flip});
}

void Renderer::replayCopies(const std::vector<DrawnCopy>& copies) {
    for (const DrawnCopy& c : copies) {
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        const SDL_FRect dst{c.x, c.y, c.w, c.h};
        SDL_RenderCopyExF(renderer_, c.texture, nullptr, &dst, c.angle, nullptr,
                          SDL_RendererFlip(c.flip));
    }
}

void Renderer::drawWorld(const Sprite& s, Vec2 worldPos, Vec2 worldSize, Vec2 pivot, Color tint,
                         float angleDeg, bool flipX, bool flipY) {
    const float ppu = pixelsPerUnit();
    const Vec2 sizePx{std::fabs(worldSize.x) * ppu, std::fabs(worldSize.y) * ppu};
    const Vec2 at = worldToScreen(worldPos);
    // Rotate about the pivot: SDL rotates about the centre, so offset the centre.
    const float px = (0.5f - pivot.x) * sizePx.x, py = (pivot.y - 0.5f) * sizePx.y;
    const float r = -angleDeg * kDegToRad; // screen y points down
    const float cx = at.x + px * std::cos(r) - py * std::sin(r);
    const float cy = at.y + px * std::sin(r) + py * std::cos(r);
    drawScreen(s, {cx - sizePx.x * 0.5f, cy - sizePx.y * 0.5f}, sizePx, tint, -angleDeg,
               flipX != (worldSize.x < 0), flipY != (worldSize.y < 0));
}

void Renderer::fillScreenRect(Vec2 topLeft, Vec2 size, Color colour) {
    Command c;
    c.kind = Command::Kind::fill;
    c.r = Uint8(colour.r);
    c.g = Uint8(colour.g);
    c.b = Uint8(colour.b);
    c.a = Uint8(colour.a);
    c.x = topLeft.x;
    c.y = topLeft.y;
    c.w = size.x;
    c.h = size.y;
    submit(c);
}

} // namespace engine
