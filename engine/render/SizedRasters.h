#pragma once
// Copies of the loaded pictures made at the pixel size, mirroring and tint they are drawn
// with.
//
// A picture is loaded once at its own size; a sprite scaled by its transform (an enemy at
// 0.75, a health bar's fill at its share of health) would otherwise be scaled on every draw,
// mirrored sprites flipped and tinted ones (a damage flash) coloured on every draw. On a
// software renderer that is the bulk of a crowded frame's cost. Here a picture gets, for a
// pixel size, mirroring and tint it is drawn with, a texture of exactly that size with the
// mirroring and the colour applied: an SVG is rasterised again at that size (sharper than a
// scaled-down copy), another image is scaled once. Drawing it is then a plain 1:1 copy.
// Opacity is baked in only when asked for (Look::alpha below 255) and only once the same
// picture, size and opacity has been drawn in kSteadyAlphaFrames frames with gaps of at most
// kSteadyAlphaGapFrames (an animation's frame comes back after the others), or drawn
// kSteadyAlphaDraws times so (a dozen towers' auras at one opacity): a standing
// translucent picture (a tower's range, an animated aura) then blends as a plain picture does,
// which a software renderer does many times faster than a picture with its opacity changed, while a
// fade, whose opacity changes every frame, makes no copies; the caller applies its opacity.
//
// On a software renderer a rotated sprite (a flying shot) costs a smooth rotation of its
// pixels per draw, so there small rotated sprites are also kept turned, at angles a step
// apart that moves no pixel of the picture by more than kMaxTurnErrorPixels (the angle is
// rounded to the nearest step), and at most kMaxTurnSteps steps a full turn: a fixed set of
// turned copies per look, which a battle's shots have all made after a while of flying at
// every angle. A GPU renderer rotates for free and gets no turned copies.
//
// A copy is made the first time a size is drawn, within a budget: at most
// kRasterPixelsPerFrame new pixels a frame (turned copies have kTurnedPixelsPerFrame of their
// own; the angles of one picture are turned from one upright raster kept for them), and at most
// kNewSizesPerWindow new sizes of one picture per kNewSizesWindow frames, so a picture whose size
// keeps changing (a pulsing button, particles) is not rasterised every frame; beyond the budget the
// caller draws the picture scaled, as without copies. A picture drawn from copies only while it has
// no texture of its own (a large SVG loaded to be drawn at its drawn sizes, see Renderer::Load,
// added with copiesOnly) has no limit on its sizes and
// gets its first copy whatever the budget; a further look of it asked for when the frame's
// budget is spent is drawn scaled from one of its copies (standIn) until a later frame's
// budget makes its own (drawing it otherwise means rasterising it at its full size). Copies
// not drawn for kUnusedFrames frames are dropped.

#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct Sprite;

class SizedRasters {
public:
    /// New copies made per frame, in pixels (two 256 x 256 pictures, thirty-two 64 x 64).
    static constexpr long long kRasterPixelsPerFrame = 128 * 1024;
    /// New turned copies made per frame, in pixels: a budget of their own, so that a crowd of
    /// shots at new angles never holds back the copies of the other looks (a standing
    /// translucent aura whose opacity waits to be baked in).
    static constexpr long long kTurnedPixelsPerFrame = 128 * 1024;
    /// Steady translucent looks baked per frame whatever the frame's budget: such a picture
    /// stands (an aura, a range) and costs a slow blend each frame until it is baked, while
    /// particles whose size and tint change with their age may spend every frame's budget.
    static constexpr int kSteadyBakesPerFrame = 1;
    /// New sizes of one picture made per window of kNewSizesWindow frames.
    static constexpr int kNewSizesPerWindow = 16;
    static constexpr long long kNewSizesWindow = 60;
    /// Sizes (made or waiting) kept per picture; the least recently drawn one goes first.
    static constexpr std::size_t kMaxSizesPerPicture = 64;
    /// A copy not drawn for this many frames is dropped.
    static constexpr long long kUnusedFrames = 600;
    /// How often unused copies are looked for, frames.
    static constexpr long long kSweepFrames = 120;
    /// Largest copy made, pixels per side; bigger sizes are drawn scaled.
    static constexpr int kMaxSide = 2048;
    /// Largest sprite kept turned, pixels per side (a turned copy per angle step is kept).
    static constexpr int kMaxTurnedSide = 128;
    /// Largest distance a pixel of a turned copy lies from where the exact angle puts it
    /// (for sprites whose steps stay within kMaxTurnSteps).
    static constexpr float kMaxTurnErrorPixels = 0.5f;
    /// Most angle steps of a full turn (a multiple of four): one degree, so an angle is off
    /// by half a degree at most, under 0.8 px at the rim of the largest turned sprite
    /// (kMaxTurnedSide), while its set of turned copies stays 360 copies of some 130 KB.
    static constexpr int kMaxTurnSteps = 360;
    /// Memory held by the copies at most, bytes; beyond it pictures are drawn scaled.
    static constexpr long long kMaxBytes = 96ll * 1024 * 1024;
    /// Frames a translucent look is drawn in before its opacity is baked into a copy.
    static constexpr int kSteadyAlphaFrames = 8;
    /// Longest gap between two of those frames, frames: an aura animated at 4 frames a second
    /// shows each of its three pictures for 15 frames out of 45.
    static constexpr long long kSteadyAlphaGapFrames = 32;
    /// Draws of one translucent look (in frames with such gaps) that make it steady too: a
    /// look drawn this often blends more pixels slowly than its copy costs to make.
    static constexpr int kSteadyAlphaDraws = 16;

    /// Pixel format of every picture and of the headless screen: ARGB8888, the format the
    /// software renderer's fast blending, tinting and filling code is written for (with the
    /// bytes in another order it falls back to per-pixel generic code, many times slower).
    /// Written as SDL's value so that this header needs no SDL header.
    static constexpr std::uint32_t kPictureFormat = 0x16362004u;

    /// `surface` converted to kPictureFormat (the old one freed); nullptr when it fails.
    static SDL_Surface* inPictureFormat(SDL_Surface* surface);

    SizedRasters() = default;
    ~SizedRasters() { clear(); }
    SizedRasters(const SizedRasters&) = delete;
    SizedRasters& operator=(const SizedRasters&) = delete;

    /// The renderer the copies are made for; set before the first find.
    void setRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    /// Drops every copy and source (before the renderer goes).
    void clear();

    /// Remembers how to draw `sprite` again: the text of its SVG file. `copiesOnly`: while
    /// it has no texture of its own it is drawn only from copies (see below).
    void addVector(const Sprite* sprite, std::string svgText, bool copiesOnly = false);
    /// Remembers how to draw `sprite` again: its decoded image (kept, owned from now on).
    void addImage(const Sprite* sprite, SDL_Surface* image);

    static constexpr std::uint32_t kWhite = 0xFFFFFF;

    /// How a picture is drawn: its size on screen in pixels, mirroring, tint (0xRRGGBB,
    /// multiplied into the colours as a renderer's colour modulation does), turn (`turn`
    /// of `turns` steps of a full turn clockwise; 0 for none) and opacity (0..255,
    /// multiplied into the picture's own as a renderer's alpha modulation does; 255 for
    /// none).
    struct Look {
        int width = 0;
        int height = 0;
        bool flipX = false;
        bool flipY = false;
        std::uint32_t tint = kWhite;
        int turn = 0;
        int turns = 1;
        int alpha = 255;
    };

    /// Angle steps of a full turn for a sprite of `width` x `height` pixels: enough that
    /// rounding an angle to a step moves no pixel more than kMaxTurnErrorPixels, at most
    /// kMaxTurnSteps.
    static int turnSteps(int width, int height);

    /// The texture showing `sprite` with `look` baked in (a turned copy is larger than the
    /// sprite: its bounds, centred on the sprite's centre), or nullptr when there is none
    /// (draw the sprite's own texture scaled, flipped, tinted and rotated). A translucent
    /// look has no copy until it is steady (kSteadyAlphaFrames): ask for the opaque look
    /// then and apply the opacity while drawing.
    SDL_Texture* find(const Sprite& sprite, const Look& look);

    /// Called once at the start of every drawn frame: new budget, drops unused copies.
    /// `freshBudget` false carries on with what the last frame left of its budget (a frame
    /// drawn again because the last one was not shown, see Renderer::holdUntilReady).
    void beginFrame(bool freshBudget = true);

    /// For the rest of this frame new copies are made (within the frame's budget) only while
    /// SDL's performance counter is below `deadline` (a frame that is not shown until its
    /// pictures are made, see Renderer::holdUntilReady); 0 clears it.
    void setDeadline(std::uint64_t deadline) { deadline_ = deadline; }
    /// Looks asked for in this frame that got no copy because the deadline had passed.
    int late() const { return late_; }

    /// A copy of `sprite` already made to stand in, scaled, for `look` (which has none yet):
    /// one with the same mirroring and tint (*baked set: draw it plainly), else one with
    /// neither (*baked cleared: mirror and tint it while drawing); never a turned or
    /// translucent copy. nullptr when there is none.
    SDL_Texture* standIn(const Sprite& sprite, const Look& look, bool* baked) const;

    /// Copies made so far, for tests and benchmarks.
    long long made() const { return made_; }
    /// Copies held now.
    std::size_t held() const;

private:
    struct Variant {
        SDL_Texture* texture = nullptr; ///< nullptr when it could not be made
        long long bytes = 0;
        long long lastDrawn = 0; ///< frame of the last request
    };
    /// A look as a map key: size, mirroring, tint and turn packed in `look`, the opacity
    /// beside it.
    struct Key {
        std::uint64_t look = 0;
        std::uint32_t alpha = 255;
        bool operator==(const Key&) const = default;
        bool turned() const { return (look >> 50) != 0; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>{}(k.look ^ (std::uint64_t(k.alpha) << 56));
        }
    };
    /// A translucent look drawn but not baked yet: in how many frames (see
    /// kSteadyAlphaGapFrames), the last of them `lastFrame`.
    struct Steadiness {
        long long lastFrame = 0;
        int frames = 0;
        int draws = 0;
    };
    struct Source {
        bool copiesOnly = false;      ///< see addVector
        std::string svg;              ///< SVG text, or
        SDL_Surface* image = nullptr; ///< the decoded picture (kPictureFormat)
        std::unordered_map<Key, Variant, KeyHash> variants;   ///< by key(look)
        std::unordered_map<Key, Steadiness, KeyHash> waiting; ///< translucent looks to bake
        std::size_t turned = 0; ///< variants that are turned (not bound by the size limit)
        /// The last upright raster turned copies were made from (mirrored, tinted and faded
        /// as `uprightKey`, unturned), kept so that another angle of it is only a turn.
        SDL_Surface* upright = nullptr;
        Key uprightKey;
        long long windowStart = 0; ///< frame the current window of new sizes began
        int newSizes = 0;          ///< sizes made in that window
    };

    static Key key(const Look& look);
    SDL_Surface* make(const Sprite& sprite, Source& source, const Look& look);
    /// The raster of `look` without its turn, mirrored, tinted and faded.
    SDL_Surface* uprightLook(const Sprite& sprite, const Source& source, const Look& look);
    void drop(Variant& v);
    SDL_Surface* raster(const Sprite& sprite, const Source& source, int width, int height);

    SDL_Renderer* renderer_ = nullptr;
    std::unordered_map<const Sprite*, Source> sources_;
    long long frame_ = 0;
    long long budget_ = kRasterPixelsPerFrame;
    long long turnedBudget_ = kTurnedPixelsPerFrame;
    int steadyBakes_ = kSteadyBakesPerFrame;
    std::uint64_t deadline_ = 0; ///< see setDeadline; 0: the frame's budget applies
    int late_ = 0;
    long long made_ = 0;
    long long bytes_ = 0;
};

} // namespace engine
