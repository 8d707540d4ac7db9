#pragma once
// Drawing on SDL_Renderer: a window with a vsync-capped accelerated renderer (SDL's software
// renderer where the graphics driver itself draws on the processor), or (headless) a software
// renderer drawing into a memory surface. Everything is drawn at the logical
// resolution and scaled to the window with letterboxing, so phones and desktops show the
// same picture.
//
// Coordinates: screen points are logical pixels, origin top-left, y down. World points are
// world units, y up, seen through the active Camera.

#include "engine/core/Math.h"
#include "engine/render/SizedRasters.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Vertex;

namespace engine {

class Resources;
class Drawable;
class Camera;
struct EngineOptions;

class Renderer {
public:
    Renderer(const EngineOptions& options, Resources& resources);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    int logicalWidth() const { return width_; }
    int logicalHeight() const { return height_; }

    /// When a picture's own texture is made.
    enum class Load {
        now,      ///< at once (a caller that draws the texture itself, a user-interface image)
        whenDrawn ///< an SVG's only when it is drawn and needs it (see below)
    };
    /// SVGs loaded Load::whenDrawn get their size from the file's root width and height and
    /// no texture until one is needed: the frames of an animation are rasterised one at a
    /// time as they are first shown instead of all when it is loaded, and a piece of a level
    /// drawn at other sizes than its own is rasterised only at those. A small picture gets
    /// its own texture when it is first drawn at its own size (or at a size that gets no
    /// copy, drawn scaled from it). One larger than kCopiesOnlyPixels is drawn only from
    /// copies: a 1000 x 1000 range circle or aura frame, drawn at a few hundred pixels,
    /// would otherwise be rasterised at its full size (some 30 ms each) when a tower first
    /// appears; its first copy is made when it is first drawn, and a further size asked for
    /// in a frame whose budget for new copies is spent is drawn scaled from one of its
    /// copies until its own is made.
    static constexpr long long kCopiesOnlyPixels = 256 * 256;

    /// The picture at a resource path, loaded once; nullptr (reported once) when missing.
    /// A world sprite or an animation frame is loaded Load::whenDrawn, anything that reads
    /// Sprite::texture itself Load::now (which also makes the texture of a picture loaded
    /// Load::whenDrawn before).
    const Sprite* sprite(const std::string& path, Load load = Load::now);
    /// Whether the texture of `s` waits to be made until it is drawn at its own size.
    bool textureDeferred(const Sprite& s) const { return deferred_.contains(&s); }

    // ---- Camera ------------------------------------------------------------------------
    void setCamera(Camera* camera) { camera_ = camera; }
    Camera* camera() const { return camera_; }
    /// Pixels per world unit through the current camera.
    float pixelsPerUnit() const;
    Vec2 cameraCenter() const;
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
    /// Window pixels (mouse, touch) to logical screen pixels.
    Vec2 windowToLogical(Vec2 windowPoint) const;

    // ---- Drawables ---------------------------------------------------------------------
    void add(Drawable* d);
    void remove(Drawable* d);
    std::size_t drawableCount() const { return drawables_.size(); }

    /// One frame: every drawable draws in order into this frame's drawing list, which is
    /// then shown (cleared, drawn, presented when windowed). With skipping unchanged frames
    /// on, a list exactly like the one last shown (the same textures, places, colours,
    /// angles, mirroring, clipping and shapes) is not shown again: nothing reaches SDL and
    /// the window keeps its picture.
    void drawFrame();
    /// Writes the picture on screen (the last frame shown) as PNG.
    bool capture(const std::filesystem::path& file);

    /// Frames drawn while a new screen's pictures are first made (a level just opened): until
    /// a frame draws every drawable with the pictures it asks for made (files loaded, copies
    /// at their drawn sizes within one frame's budget, shared by the held frames and the one
    /// shown after them), frames are drawn without being shown
    /// and the screen keeps the picture it had. Such a held frame draws and makes pictures
    /// for kHeldFrameDrawMs at most and then stops, so that a screen full of new pictures is
    /// made over a few frames, none of them long, and is shown once, whole.
    /// After kMaxHeldFrames held frames the next frame is shown whatever it lacks.
    void holdUntilReady();
    /// Whether frames are held (see holdUntilReady).
    bool holding() const { return holding_; }
    /// The next frame is shown, complete, whatever it costs (a capture reads it).
    void endHold() { holding_ = false; }
    /// Frames held since the renderer was made.
    long long framesHeld() const { return framesHeld_; }
    /// Whether this is a held frame that has spent its time: a drawable drawing many things
    /// (a canvas) draws no more of them, the frame is drawn again. False in any other frame.
    bool outOfTime();
    /// Pictures a screen shows later (a menu a tap opens), made in the coming frames: at the
    /// end of each frame that is not held, for kPrepareMsPerFrame at most, each loaded and
    /// given its own texture (a picture larger than kCopiesOnlyPixels only reads its file),
    /// so that the frame that first shows them has less to make.
    void prepare(const std::vector<std::string>& paths);
    /// Pictures asked for by prepare and not made yet.
    std::size_t toPrepare() const { return toPrepare_.size(); }
    /// Milliseconds a frame spends at most making the pictures asked for by prepare.
    static constexpr double kPrepareMsPerFrame = 3.0;
    /// Milliseconds a held frame spends drawing and making pictures before it stops.
    static constexpr double kHeldFrameDrawMs = 16.0;
    /// Frames held at most in a row.
    static constexpr int kMaxHeldFrames = 30;

    /// Whether an unchanged frame is left unshown (windowed runs; headless runs show every
    /// frame, so their pictures and captures stay as they were).
    void setSkipUnchanged(bool on) { skipUnchanged_ = on; }
    bool skipsUnchanged() const { return skipUnchanged_; }
    /// The next frame is shown whatever it holds: the window was exposed, resized or
    /// restored, its renderer lost its textures, or a capture read the screen.
    void redrawNextFrame() { redrawNext_ = true; }
    /// Whether the last drawFrame showed its picture (false: unchanged, left unshown).
    bool lastFrameShown() const { return lastShown_; }
    /// Frames shown and frames left unshown since the renderer was made.
    long long framesShown() const { return framesShown_; }
    long long framesSkipped() const { return framesSkipped_; }

    /// A rectangle of the logical screen (pixels, top-left origin).
    struct ScreenArea {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const ScreenArea&) const = default;
    };
    /// Whether a changed frame draws again only the areas where it differs from the one last
    /// shown (windowed runs), keeping the rest of the picture. The picture is the one a full
    /// redraw gives: every step touching a changed area is drawn again there, in order. Most
    /// of the screen changed, a clip changed, or a picture lost: the whole frame is drawn.
    void setPartialRedraw(bool on) { partialRedraw_ = on; }
    bool partialRedraws() const { return partialRedraw_; }
    /// The areas the last frame shown drew again; empty when it drew the whole screen.
    const std::vector<ScreenArea>& lastRedrawnAreas() const { return redrawn_; }

    /// Part of a texture (`source`, texture pixels) into `dst` (logical pixels), with colour
    /// and alpha modulation and SDL_RendererFlip bits: an image filled in part.
    void drawTexturePart(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dst,
                         std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a, int flip);
    /// Triangles of `vertices` (logical pixels) by `indices`, textured by `texture` drawn
    /// unmodulated (or plain colour when nullptr): a radial fill.
    void drawTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                       const int* indices, int indexCount);
    /// Drawing from here on is clipped to `rect` (logical pixels); nullptr: not clipped.
    void setClip(const SDL_Rect* rect);

    /// Draws a sprite in screen space: `dst` top-left and size in logical pixels, `angleDeg`
    /// clockwise about its centre. A sprite wholly outside the logical screen is skipped. A
    /// sprite drawn at another size than its own, mirrored or tinted (and, on a software
    /// renderer, turned) is drawn from a copy made for that look (see SizedRasters); when
    /// the frame's budget for new copies is spent it is drawn scaled as before.
    void drawScreen(const Sprite& s, Vec2 topLeft, Vec2 size, Color tint, float angleDeg = 0,
                    bool flipX = false, bool flipY = false);
    /// Draws a sprite centred by `pivot` on a world point with a world size.
    void drawWorld(const Sprite& s, Vec2 worldPos, Vec2 worldSize, Vec2 pivot, Color tint,
                   float angleDeg, bool flipX, bool flipY);
    /// A filled rectangle in screen space (for plain panels and debugging).
    void fillScreenRect(Vec2 topLeft, Vec2 size, Color c);

    /// Sprites drawn in the last frame.
    long long drawCalls() const { return drawCalls_; }
    /// Sprites of the last frame skipped because they lie wholly outside the screen.
    long long culledCalls() const { return culledCalls_; }
    /// The pictures made at their drawn sizes.
    const SizedRasters& sizedRasters() const { return rasters_; }
    /// Whether sprites are drawn from copies made at their drawn size (on by default); off
    /// draws every sprite scaled, mirrored, tinted and rotated by SDL, for comparisons.
    void setSizedCopies(bool on) { sizedCopies_ = on; }

    /// One SDL copy as drawScreen made it: the texture drawn (the sprite's own or a copy),
    /// its colour and alpha modulation, where (logical pixels), the angle and mirroring.
    struct DrawnCopy {
        SDL_Texture* texture = nullptr;
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        float angle = 0.0f; ///< degrees clockwise
        int flip = 0;       ///< SDL_RendererFlip bits
    };
    /// While set, every sprite drawn is also appended to `into` (benchmarks replay the list
    /// in a bare SDL loop on the same renderer, the floor of the frame's drawing); nullptr
    /// stops it.
    void recordCopies(std::vector<DrawnCopy>* into) { recorded_ = into; }
    /// Draws a recorded list with nothing but SDL calls, as recorded.
    void replayCopies(const std::vector<DrawnCopy>& copies);
    /// The SDL renderer, for benchmarks comparing with bare SDL drawing.
    SDL_Renderer* sdlRenderer() const { return renderer_; }

private:
    /// One drawable's place in the drawing order, read once per frame.
    struct DrawKey {
        bool screenSpace = false;
        int sortingLayer = 0;
        int order = 0;
        long long sequence = 0;
        Drawable* drawable = nullptr;
    };

    /// One step of a frame's drawing list. Textures are compared by their tag (see
    /// textureTag), so a texture made where a destroyed one was is a change.
    struct Command {
        enum class Kind : std::uint8_t { copy, fill, triangles, clip, unclip };
        Kind kind = Kind::copy;
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
        int flip = 0;
        SDL_Texture* texture = nullptr;
        std::uintptr_t textureTag = 0;
        bool wholeTexture = true;
        int sx = 0, sy = 0, sw = 0, sh = 0; ///< source rectangle (copy), clip rectangle (clip)
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f, angle = 0.0f; ///< destination (copy, fill)
        std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool operator==(const Command&) const = default;
    };
    /// A triangle corner as SDL_Vertex holds it.
    struct Vertex {
        float x = 0.0f, y = 0.0f;
        std::uint8_t r = 255, g = 255, b = 255, a = 255;
        float u = 0.0f, v = 0.0f;
        bool operator==(const Vertex&) const = default;
    };
    /// A frame's drawing: its steps and the triangles they refer to.
    struct DrawList {
        std::vector<Command> commands;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        bool operator==(const DrawList&) const = default;
        void clear();
    };

    /// Where `c` may draw (logical pixels, widened by kChangeMargin); empty for clips.
    ScreenArea bounds(const Command& c, const DrawList& list) const;
    /// Whether step `a` of `la` draws exactly what step `b` of `lb` does.
    static bool sameStep(const Command& a, const DrawList& la, const Command& b,
                         const DrawList& lb);
    /// The areas where `after` may differ from `before`, merged; false when the whole screen
    /// must be drawn (a clip changed, too many or too large changes).
    bool changedAreas(const DrawList& before, const DrawList& after,
                      std::vector<ScreenArea>& areas) const;
    /// Runs the steps of `list`; with `area`, only those touching it, clipped to it.
    void replay(const DrawList& list, const ScreenArea* area);
    /// Shows drawing_ on the screen: in full, or again only in `areas` when not empty.
    void show(const std::vector<ScreenArea>& areas);
    /// The texture a window drawn by the GPU keeps its picture in (its back buffer is lost
    /// with every present), made at the output's size; nullptr when it cannot be made.
    SDL_Texture* canvas(bool& fresh);

    /// A copy of the whole `texture` to `dst`, tinted and mirrored, ready to submit.
    Command copyCommand(SDL_Texture* texture, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                        std::uint8_t a, const SDL_FRect& dst, int flip);
    /// Records a step while a frame is drawn, else runs it at once.
    void submit(const Command& c);
    /// Runs one step on the SDL renderer.
    void execute(const Command& c, const DrawList& list);
    /// A number that stays with a texture for its life (kept as its SDL user data).
    std::uintptr_t textureTag(SDL_Texture* texture);
    void sortDrawables();
    /// The texture of `s`, made now when it was deferred; nullptr when it cannot be made.
    SDL_Texture* ownTexture(const Sprite& s);
    /// Makes pictures asked for by prepare, for kPrepareMsPerFrame at most.
    void prepareSome();
    bool outsideScreen(Vec2 topLeft, Vec2 size, float angleDeg) const;

    Resources& resources_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; ///< headless target
    int width_;
    int height_;
    Camera* camera_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Sprite>> sprites_;
    /// Sprites whose own texture is not made yet, with the file it is made from.
    std::unordered_map<const Sprite*, std::filesystem::path> deferred_;
    std::vector<Drawable*> drawables_;
    /// The drawing order of the last sort; a drawable removed since leaves a null entry.
    std::vector<DrawKey> sorted_;
    std::vector<Drawable*> added_;    ///< drawables added since the last sort
    std::vector<DrawKey> mergeSpace_; ///< kept for merging the added ones into the order
    bool dirty_ = true;               ///< drawables added or removed since the last sort
    long long nextSequence_ = 1;
    std::vector<DrawnCopy>* recorded_ = nullptr;
    long long drawCalls_ = 0;
    long long culledCalls_ = 0;
    float outputScaleX_ = 1.0f; ///< output pixels per logical pixel, read once per frame
    float outputScaleY_ = 1.0f;
    SizedRasters rasters_;
    bool sizedCopies_ = true;
    bool software_ = false; ///< a software renderer: rotated sprites are kept turned
    DrawList drawing_;      ///< the frame being drawn
    DrawList shown_;        ///< the frame last shown
    bool recording_ = false;
    bool skipUnchanged_ = false;
    bool redrawNext_ = true;
    bool lastShown_ = false;
    long long framesShown_ = 0;
    long long framesSkipped_ = 0;
    bool holding_ = false;              ///< see holdUntilReady
    int heldInARow_ = 0;                ///< frames held since holdUntilReady
    std::uint64_t heldDeadline_ = 0;    ///< when the held frame being drawn stops
    std::deque<std::string> toPrepare_; ///< see prepare
    bool cutShort_ = false;             ///< the held frame being drawn stopped before its end
    long long framesHeld_ = 0;
    std::uintptr_t nextTextureTag_ = 1;
    bool partialRedraw_ = false;
    std::vector<ScreenArea> redrawn_; ///< areas drawn again by the last frame shown
    SDL_Texture* canvas_ = nullptr;   ///< the kept picture of a GPU window
    int canvasW_ = 0, canvasH_ = 0;
};

} // namespace engine
