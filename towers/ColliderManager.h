#pragma once
// What lies under the pointer in this frame, shared by every tap handler of the play field
// (the tower manager, every tower, the spell menu): the colliders at the pointer, one per
// tag. The lookup is made at most once per frame, by the first handler that asks. One per
// scene, reached through Singleton; shared() adds one to the tower manager's object when
// the scene has none.

#include "engine/core/Handle.h"
#include "engine/physics/Collider2D.h"
#include "game/singleton/Singleton.h"

#include <map>
#include <string>

class ColliderManager : public Singleton<ColliderManager> {
public:
    using HitTable = std::map<std::string, engine::Handle<engine::Collider2D>, std::less<>>;

    /// The colliders under the pointer in the current frame, by tag (created empty).
    HitTable HitColliders;
    /// Frame of the last fill; -1 before the first.
    long long filledFrame = -1;

    /// The hit table of the current frame: the first call of a frame clears it and stores
    /// each collider at the pointer under its object's tag, in the order the lookup reports
    /// them (nearest first), a later one replacing an earlier of the same tag.
    const HitTable& GetHitColliders();

    /// The scene's ColliderManager; creates one (on an object "ColliderManager") when the
    /// scene has none.
    static ColliderManager& shared();

    /// The entry of `tag` in `table` when its collider still exists, else nullptr.
    static engine::Collider2D* entry(const HitTable& table, std::string_view tag);

    template <class T> static void reflect(engine::TypeBuilder<T>&) {}
};
