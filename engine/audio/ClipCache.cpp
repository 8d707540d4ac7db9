/*
 * Decodes sound files through SDL_mixer on first request and keeps each outcome, success or
 * failure, until the cache is cleared.
 */
#include "engine/audio/ClipCache.h"

#include <SDL2/SDL_mixer.h>
#include <spdlog/spdlog.h>

namespace engine {

void ClipCache::FreeChunk::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

ClipCache::ClipCache(const Resources& resources) : resources_(resources) {}

ClipCache::~ClipCache() {
    clear();
}

Mix_Chunk* ClipCache::get(const std::string& clip) {
    auto it = chunks_.find(clip);
    if (it != chunks_.end())
        return it->second.get();

    Mix_Chunk* chunk = nullptr;
    if (auto file = resources_.resolve(clip)) {
        // The final 1 makes SDL_mixer close the file itself, also when decoding fails.
        chunk = Mix_LoadWAV_RW(SDL_RWFromFile(file->c_str(), "rb"), 1);
        if (!chunk)
            spdlog::error("Audio: cannot load the clip '{}' ('{}'): {}. Add the sound file to "
                          "the content or fix the clip path.",
                          clip, file->string(), Mix_GetError());
    }
    // A failed load is stored as a null pointer, which the lookup above then returns without
    // opening the file again.
    chunks_.emplace(clip, std::unique_ptr<Mix_Chunk, FreeChunk>(chunk));
    return chunk;
}

void ClipCache::clear() {
    chunks_.clear();
}

} // namespace engine
