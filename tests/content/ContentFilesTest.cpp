// Every picture under content/art loads through SDL2_image and draws something, every sound
// under content/sounds loads through SDL2_mixer, and the asset list names every picture. A
// broken file fails with its path in the test name and the message.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// GATEHOLD_CONTENT_DIR comes from the build as a path literal, so the tests find the content
// whatever directory they are started from.
const fs::path kContent = GATEHOLD_CONTENT_DIR;

// Walks `dir` recursively and returns paths relative to kContent with forward slashes, such as
// "art/ui/icon_s.svg". The tests join them to kContent again. A missing directory gives an empty
// list instead of an exception.
std::vector<std::string> filesUnder(const fs::path& dir,
                                    const std::vector<std::string>& extensions) {
    std::vector<std::string> out;
    if (!fs::exists(dir)) {
        return out;
    }
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string ext = entry.path().extension().string();
        // The extension is compared exactly, dot and case included, so "a.SVG" does not match
        // ".svg".
        if (std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) {
            out.push_back(fs::relative(entry.path(), kContent).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting keeps the test order the same on each
    // machine.
    std::sort(out.begin(), out.end());
    return out;
}

// gtest accepts only letters, digits and underscores in parameter names, so "art/ui/icon_s.svg"
// becomes "art_ui_icon_s_svg". The names must also stay unique within a suite: two paths that
// differ only in punctuation would collide.
std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name;
    for (char c : info.param) {
        // std::isalnum is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes; hence the cast.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// A file that cannot be opened reads as an empty string, so a missing asset list shows up as a
// failure of each IsNamedInTheAssetList test.
std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Brings SDL audio and the image and mixer libraries up once around the whole run, not once per
// test.
class SdlEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // The last argument 0 keeps a driver already chosen in the environment. Both variables
        // must be set before SDL_Init, which reads the audio one.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        IMG_Init(IMG_INIT_PNG);
        Mix_Init(MIX_INIT_OGG);
        // Mix_LoadWAV converts clips to the opened device's format, so the device has to be open
        // before the sound tests load anything.
        ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    }
    // Shuts down in reverse order of SetUp: the device closes before the mixer library, and SDL
    // itself goes last.
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

// gtest takes ownership of the environment and deletes it. The variable exists only so that the
// registration runs during static initialization, before the tests start.
const auto* const kSdl = testing::AddGlobalTestEnvironment(new SdlEnvironment);

// Share of pixels with some opacity; a picture the SVG reader cannot draw comes out empty.
double coveredShare(SDL_Surface* surface) {
    // RGBA32 means the byte order R, G, B, A on any endianness, which is what lets the loop read
    // alpha at byte 3. A failed conversion counts as an empty picture.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return 0.0;
    }
    long covered = 0;
    const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            // `pitch` is the row length in bytes and may exceed w * 4, so rows are stepped by it.
            // Alpha 16 of 255 or less counts as empty, which leaves out faint edge pixels.
            if (pixels[y * rgba->pitch + x * 4 + 3] > 16) {
                ++covered;
            }
        }
    }
    const double share = static_cast<double>(covered) / (static_cast<double>(rgba->w) * rgba->h);
    SDL_FreeSurface(rgba);
    return share;
}

// ---------------------------------------------------------------------------- pictures

class EveryPicture : public testing::TestWithParam<std::string> {};

// The share must exceed 0.002: a 100 by 100 picture needs at least 21 covered pixels, as 20 give
// exactly 0.002.
TEST_P(EveryPicture, LoadsThroughSdlImageAndDrawsSomething) {
    const fs::path path = kContent / GetParam();
    SDL_Surface* surface = IMG_Load(path.string().c_str());
    ASSERT_NE(surface, nullptr) << path << ": SDL2_image cannot load it: " << IMG_GetError()
                                << " (fix the SVG so the nanosvg reader accepts it)";
    EXPECT_GT(surface->w, 0) << path;
    EXPECT_GT(surface->h, 0) << path;
    EXPECT_GT(coveredShare(surface), 0.002)
        << path
        << ": loads but draws (almost) nothing; it probably uses features the SVG reader ignores"
        << " (text, filters, masks, clip paths)";
    SDL_FreeSurface(surface);
}

TEST_P(EveryPicture, IsNamedInTheAssetList) {
    // Static, so the list is read once and shared by the tests of all pictures.
    static const std::string readme = readText(kContent / "art" / "README.md");
    const std::string inArt =
        fs::relative(kContent / GetParam(), kContent / "art").generic_string();
    EXPECT_NE(readme.find(inArt), std::string::npos)
        << GetParam()
        << " is missing from content/art/README.md; run tools/art/build.py to refresh the asset "
           "list";
}

INSTANTIATE_TEST_SUITE_P(ContentArt, EveryPicture,
                         testing::ValuesIn(filesUnder(kContent / "art", {".svg"})), testName);

// ---------------------------------------------------------------------------- sounds

class EverySound : public testing::TestWithParam<std::string> {};

// `alen` counts bytes after conversion. With 16-bit stereo a sample frame takes 4 bytes, so 1000
// bytes are 250 frames, under 6 ms at 44100 Hz.
TEST_P(EverySound, LoadsThroughSdlMixerAsAClipWithSamples) {
    const fs::path path = kContent / GetParam();
    Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
    ASSERT_NE(chunk, nullptr) << path << ": SDL2_mixer cannot load it: " << Mix_GetError()
                              << " (rebuild it with tools/make-sounds)";
    EXPECT_GT(chunk->alen, 1000u) << path << ": holds almost no samples";
    Mix_FreeChunk(chunk);
}

// Music is streamed through a different loader than clips, so a file that passes the clip test can
// still fail here.
TEST_P(EverySound, LoadsThroughSdlMixerAsMusic) {
    const fs::path path = kContent / GetParam();
    Mix_Music* music = Mix_LoadMUS(path.string().c_str());
    ASSERT_NE(music, nullptr) << path << ": SDL2_mixer cannot stream it: " << Mix_GetError();
    Mix_FreeMusic(music);
}

INSTANTIATE_TEST_SUITE_P(ContentSounds, EverySound,
                         testing::ValuesIn(filesUnder(kContent / "sounds", {".ogg", ".wav"})),
                         testName);

// ---------------------------------------------------------------------------- names the game
// relies on

// Resource names used by the game's code and scenes; renaming one of these files breaks a screen.
const std::vector<std::string> kRequiredFiles = {
    "art/ui/complete_star.svg",
    "art/ui/complete_star_bg.svg",
    "art/ui/shop_tab_n.svg",
    "art/ui/shop_tab_s.svg",
    "art/ui/icon_s.svg",
    "art/ui/icon_l.svg",
    "art/ui/Button_Play_normal.svg",
    "art/ui/Button_Play_pressed.svg",
    "art/shots/range_circle.svg",
    "art/enemies/health_bar_frame.svg",
    "art/enemies/health_bar_fill.svg",
    "art/towers/launch_points.json",
    "sounds/click.ogg",
    "sounds/cannon.ogg",
    "sounds/arrow.ogg",
    "sounds/fireball.ogg",
    "sounds/thunder.ogg",
    "sounds/bossAlert.ogg",
    "sounds/gameover.ogg",
    "sounds/gameMusic.ogg",
    "sounds/loopGame.ogg",
    "sounds/stageMusic.ogg",
    "sounds/attack.ogg",
    "sounds/jump.ogg",
    "sounds/damage.ogg",
    "sounds/death.ogg",
    "sounds/heart.ogg",
    "fonts/DejaVuSans.ttf",
    "fonts/DejaVuSans-Bold.ttf",
    "fonts/LICENSE-DejaVu.txt",
};

// The suites above are built from what is on disk, so a deleted file merely drops out of them.
// This fixed list is what notices the loss.
class RequiredFile : public testing::TestWithParam<std::string> {};

TEST_P(RequiredFile, ExistsUnderItsFixedName) {
    EXPECT_TRUE(fs::exists(kContent / GetParam())) << (kContent / GetParam()) << " is missing";
}

INSTANTIATE_TEST_SUITE_P(ContentNames, RequiredFile, testing::ValuesIn(kRequiredFiles), testName);

// Every road enemy 0-14 and every tower state has its walking frames or facing pictures.
TEST(ContentSets, EveryRoadEnemyHasFourFramesInEachOfTheFourDirections) {
    const auto enemies = filesUnder(kContent / "art" / "enemies", {".svg"});
    for (int id = 0; id <= 14; ++id) {
        char prefix[32];
        // Two-digit ids: 3 gives "art/enemies/enemy_03_".
        std::snprintf(prefix, sizeof prefix, "art/enemies/enemy_%02d_", id);
        for (const char* dir : {"_front_left_", "_black_left_", "_black_right_", "_front_right_"}) {
            const auto n = std::count_if(enemies.begin(), enemies.end(), [&](const std::string& p) {
                // rfind with position 0 matches only at the start of the path. The direction is
                // searched in the whole path, so its leading underscore may be the one that ends
                // the prefix.
                return p.rfind(prefix, 0) == 0 && p.find(dir) != std::string::npos;
            });
            // Exactly four: an extra frame fails as well as a missing one.
            EXPECT_EQ(n, 4) << "enemy " << id << " direction " << dir;
        }
    }
}

// Checks 2 kinds x 3 levels x 5 pictures = 30 files, named like
// "art/towers/cannon_1_back_left.svg".
TEST(ContentSets, EveryCannonAndArrowLevelHasItsFourFacingsAndIdle) {
    for (const char* kind : {"cannon", "arrow"}) {
        for (int level = 1; level <= 3; ++level) {
            for (const char* facing :
                 {"back_left", "back_right", "front_right", "front_left", "idle"}) {
                const fs::path p =
                    kContent / "art" / "towers" /
                    (std::string(kind) + "_" + std::to_string(level) + "_" + facing + ".svg");
                EXPECT_TRUE(fs::exists(p)) << p << " is missing";
            }
        }
    }
}

} // namespace
