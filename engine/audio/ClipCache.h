#pragma once
// Sound clips decoded once and kept in memory, keyed by resource path
// ("sounds/click.wav"). Music clips are decoded the same way and played on a looping
// channel, so one cache serves every channel.

#include "engine/resources/Resources.h"

#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace engine {

class ClipCache {
public:
    /// The cache reads clips through `resources`, which must outlive it.
    explicit ClipCache(const Resources& resources);
    ClipCache(const ClipCache&) = delete;
    ClipCache& operator=(const ClipCache&) = delete;
    ~ClipCache();

    /// The decoded clip, loaded on first use. nullptr when the clip cannot be loaded (path
    /// refused, missing or undecodable); the reason is logged once per clip and later calls
    /// return nullptr without trying again. Needs an open SDL_mixer device.
    Mix_Chunk* get(const std::string& clip);

    /// Frees every clip. Playback of cached clips must have been halted before.
    void clear();

    /// Number of clips asked for so far, including those that failed to load.
    std::size_t size() const { return chunks_.size(); }

private:
    struct FreeChunk {
        void operator()(Mix_Chunk* chunk) const;
    };

    const Resources& resources_;
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, FreeChunk>> chunks_;
};

} // namespace engine
