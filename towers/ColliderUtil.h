#pragma once
// Pointer lookups for one tag.

#include <string>

namespace engine {
class Collider2D;
}

class ColliderUtil {
public:
    /// Only in a frame in which the primary pointer went down: the first collider at the
    /// pointer (nearest first) whose object's tag is `tag`, on every layer; otherwise, or
    /// when there is none, nullptr.
    static engine::Collider2D* HaveAllLayersColliderWithTag(const std::string& tag);
};
