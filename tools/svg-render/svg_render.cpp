// Renders SVG pictures through SDL2_image (the same reader the game uses) and writes PNGs,
// so the contact sheet shows exactly what the game draws.
//
//   svg-render OUT_DIR [--fit N] FILE.svg...
//
// Each FILE is written to OUT_DIR/<path with '/' replaced by '__'>.png. With --fit N the
// picture is rendered so that its larger side is N pixels (aspect kept); without it at the
// size the file declares. Exit code 1 when any file fails to load; each failure names its path.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string flatName(std::string path) {
    for (char& c : path) {
        if (c == '/') {
            c = '_';
        }
    }
    return path;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: svg-render OUT_DIR [--fit N] FILE.svg...\n");
        return 2;
    }
    const std::string outDir = argv[1];
    int fit = 0;
    int first = 2;
    if (std::string(argv[2]) == "--fit" && argc > 3) {
        fit = std::atoi(argv[3]);
        first = 4;
    }
    if (SDL_Init(0) != 0) {
        std::fprintf(stderr, "svg-render: SDL_Init failed: %s\n", SDL_GetError());
        return 2;
    }
    IMG_Init(IMG_INIT_PNG);
    int failures = 0;
    for (int i = first; i < argc; ++i) {
        const std::string path = argv[i];
        SDL_Surface* natural = IMG_Load(path.c_str());
        if (natural == nullptr) {
            std::fprintf(stderr, "svg-render: %s: cannot load: %s\n", path.c_str(), IMG_GetError());
            ++failures;
            continue;
        }
        SDL_Surface* surface = natural;
        if (fit > 0) {
            const int w = natural->w;
            const int h = natural->h;
            const int big = w > h ? w : h;
            const int tw = w * fit / big > 0 ? w * fit / big : 1;
            const int th = h * fit / big > 0 ? h * fit / big : 1;
            SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
            surface = IMG_LoadSizedSVG_RW(rw, tw, th);
            SDL_RWclose(rw);
            SDL_FreeSurface(natural);
            if (surface == nullptr) {
                std::fprintf(stderr, "svg-render: %s: cannot render at %dx%d: %s\n", path.c_str(),
                             tw, th, IMG_GetError());
                ++failures;
                continue;
            }
        }
        const std::string out = outDir + "/" + flatName(path) + ".png";
        if (IMG_SavePNG(surface, out.c_str()) != 0) {
            std::fprintf(stderr, "svg-render: %s: cannot write %s: %s\n", path.c_str(), out.c_str(),
                         IMG_GetError());
            ++failures;
        }
        SDL_FreeSurface(surface);
    }
    IMG_Quit();
    SDL_Quit();
    return failures == 0 ? 0 : 1;
}
