/*
 * Loads an image file into an SDL texture that this component owns, and draws it scaled to its
 * element. SetFile only records the path; the first load(), usually from drawUi, does the reading.
 * The texture lives until the next SetFile or OnDestroy.
 */
#include "services/social/FilePicture.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>

void FilePicture::SetFile(const std::filesystem::path& file) {
    release();
    file_ = file;
    tried_ = false;
}

void FilePicture::release() {
    if (picture_.texture)
        SDL_DestroyTexture(picture_.texture);
    // Clearing the pointer makes loaded() false and lets release() run again without a second
    // destroy.
    picture_ = engine::Sprite{};
}

void FilePicture::OnDestroy() {
    release();
}

bool FilePicture::load() {
    if (tried_ || file_.empty())
        return loaded();
    // Set before reading, so a failing file is not read and logged again on every frame; only
    // SetFile allows another attempt.
    tried_ = true;
    SDL_Surface* image = IMG_Load(file_.string().c_str());
    if (!image) {
        spdlog::error("{}: cannot read the picture '{}': {}", describe(), file_.string(),
                      IMG_GetError());
        return false;
    }
    SDL_Texture* texture =
        SDL_CreateTextureFromSurface(engine::Engine::current().renderer().sdl(), image);
    if (!texture) {
        spdlog::error("{}: cannot draw the picture '{}': {}", describe(), file_.string(),
                      SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        picture_.texture = texture;
        picture_.width = image->w;
        picture_.height = image->h;
    }
    // The texture has its own copy of the pixels, so the surface is freed whether or not the
    // texture was made.
    SDL_FreeSurface(image);
    return loaded();
}

void FilePicture::drawUi(engine::Renderer& renderer, const engine::UiLayout& layout) {
    if (!load() || picture_.width <= 0 || picture_.height <= 0)
        return;
    const engine::ScreenRect area = layout.screenRect();
    const engine::Vec2 size = area.size();
    // The smaller ratio keeps the whole picture inside: 200x100 in a 100x100 area gives min(0.5,
    // 1) = 0.5, so 100x50 is drawn, with 25 free above and below.
    const float fit = std::min(size.x / float(picture_.width), size.y / float(picture_.height));
    const engine::Vec2 shown{picture_.width * fit, picture_.height * fit};
    renderer.drawScreen(picture_, area.center() - shown * 0.5f, shown, drawColor());
}
