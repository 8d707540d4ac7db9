// Lays out pictures rendered through SDL2_image (the reader the game uses) in one PNG, each
// in its own cell with its file name under it, so a whole set of art can be reviewed at once.
//
//   contact-sheet OUT.png FONT.ttf CELL COLUMNS FILE.svg...
//
// CELL: the cell size in px; each picture is rendered so that its larger side fits the cell
// (aspect kept). Labels are the paths as given. Exit code 1 when any file fails to load (the
// sheet is still written, with a red cell for it); each failure names its path.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kMargin = 6;       // px around each cell
constexpr int kLabelHeight = 14; // px of text under each picture
constexpr int kLabelPoints = 9;
constexpr SDL_Color kLabelColour{26, 26, 26, 255};
constexpr Uint32 kBackground = 0xFF7CAE52; // the grass green of the play field (ARGB)
constexpr Uint32 kCellBackground = 0xFF8CBE62;
constexpr Uint32 kFailedCell = 0xFFD03030;

SDL_Surface* renderFitted(const std::string& path, int cell) {
    SDL_Surface* natural = IMG_Load(path.c_str());
    if (natural == nullptr)
        return nullptr;
    const int w = natural->w;
    const int h = natural->h;
    SDL_FreeSurface(natural);
    const int big = std::max(w, h);
    const int tw = std::max(1, w * cell / big);
    const int th = std::max(1, h * cell / big);
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (rw == nullptr)
        return nullptr;
    SDL_Surface* fitted = IMG_LoadSizedSVG_RW(rw, tw, th);
    SDL_RWclose(rw);
    return fitted;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: contact-sheet OUT.png FONT.ttf CELL COLUMNS FILE.svg...\n");
        return 2;
    }
    const std::string out = argv[1];
    const int cell = std::max(16, std::atoi(argv[3]));
    const int columns = std::max(1, std::atoi(argv[4]));
    std::vector<std::string> files(argv + 5, argv + argc);

    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "contact-sheet: SDL start failed: %s\n", SDL_GetError());
        return 2;
    }
    IMG_Init(IMG_INIT_PNG);
    TTF_Font* font = TTF_OpenFont(argv[2], kLabelPoints);
    if (font == nullptr) {
        std::fprintf(stderr, "contact-sheet: %s: cannot open font: %s\n", argv[2], TTF_GetError());
        return 2;
    }

    const int cellW = cell + 2 * kMargin;
    const int cellH = cell + kLabelHeight + 2 * kMargin;
    const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(
        0, columns * cellW, std::max(1, rows) * cellH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(sheet, nullptr, kBackground);

    int failures = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const int x = static_cast<int>(i) % columns * cellW + kMargin;
        const int y = static_cast<int>(i) / columns * cellH + kMargin;
        SDL_Rect box{x, y, cell, cell};
        SDL_Surface* picture = renderFitted(files[i], cell);
        if (picture == nullptr) {
            std::fprintf(stderr, "contact-sheet: %s: cannot load: %s\n", files[i].c_str(),
                         IMG_GetError());
            ++failures;
            SDL_FillRect(sheet, &box, kFailedCell);
        } else {
            SDL_FillRect(sheet, &box, kCellBackground);
            SDL_Rect at{x + (cell - picture->w) / 2, y + (cell - picture->h) / 2, picture->w,
                        picture->h};
            SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(picture, nullptr, sheet, &at);
            SDL_FreeSurface(picture);
        }
        // The label keeps the end of a long path, where the file name is.
        std::string label = files[i];
        int tw = 0;
        while (label.size() > 4 && TTF_SizeUTF8(font, label.c_str(), &tw, nullptr) == 0 &&
               tw > cellW - 2)
            label = "…" + label.substr(label.rfind("…") == 0 ? 4 : 1);
        if (SDL_Surface* text = TTF_RenderUTF8_Blended(font, label.c_str(), kLabelColour)) {
            SDL_Rect at{x + (cell - text->w) / 2, y + cell + 1, text->w, text->h};
            SDL_BlitSurface(text, nullptr, sheet, &at);
            SDL_FreeSurface(text);
        }
    }
    if (IMG_SavePNG(sheet, out.c_str()) != 0) {
        std::fprintf(stderr, "contact-sheet: cannot write %s: %s\n", out.c_str(), IMG_GetError());
        ++failures;
    } else {
        std::printf("%zu pictures -> %s\n", files.size(), out.c_str());
    }
    SDL_FreeSurface(sheet);
    TTF_CloseFont(font);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
