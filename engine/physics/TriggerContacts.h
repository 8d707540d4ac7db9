#pragma once
// The contacts that involve a trigger, found by the physics world itself instead of by Box2D.
//
// Box2D checks every pair its broad phase reports against the whole contact list of one of
// the two bodies before it even filters the pair by layer. A tower's range holds hundreds of
// enemies, and every enemy or shot that moves near it reports a pair with it, so that check
// costs seconds per step on a crowded road. Here the pairs come from a broad phase that
// skips the layers an entry never meets (LayeredBroadPhase) and are filtered (trigger, one
// body); whether a pair is kept already follows from both entries' boxes and layers at the
// last update, and trigger shapes need no Box2D body at all.
//
// Every collider of the world has an entry (solid ones too: a trigger meets solid colliders
// of the layers it touches). An entry holds the collider's shape in the frame of the body
// that carries it and that body's placement. update() then works like Box2D's own contact
// pass: a pair is kept while the two fat bounding boxes overlap and the pair still meets;
// a kept pair whose side moved or changed is tested for overlap the way Box2D tests its
// sensors (b2TestOverlap: boxes carry Box2D's thin polygon skin; a circle against a circle
// or a box is worked out directly, which is the same test without its iterations), and a
// change of touching is an event. A pair where neither side changed costs nothing.

#include "engine/physics/LayeredBroadPhase.h"

#include <box2d/b2_polygon_shape.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace engine {

class Collider2D;

/// A pair of colliders that began or stopped touching.
struct TriggerEvent {
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool begin = false;
};

/// What decides whether two entries of TriggerContacts may meet.
struct TriggerFilter {
    std::uint16_t category = 0;  ///< the entry's layer bit
    std::uint16_t mask = 0;      ///< the layer bits it touches
    bool trigger = false;        ///< at least one side of a pair must be a trigger
    const void* group = nullptr; ///< entries of one group (one body) never meet
};

class TriggerContacts {
public:
    using Event = TriggerEvent;
    using Filter = TriggerFilter;

    TriggerContacts() = default;
    TriggerContacts(const TriggerContacts&) = delete;
    TriggerContacts& operator=(const TriggerContacts&) = delete;

    /// Adds an entry: `shape` (a b2CircleShape or b2PolygonShape) in the frame of its body,
    /// the body placed at `xf`. Returns its id. Its pairs are found at the next update.
    int add(Collider2D& c, const b2Shape& shape, const b2Transform& xf, const Filter& filter);
    /// Takes the entry out. No event: whoever removes it ends its contacts. The id is freed.
    void remove(int id);
    /// The body carrying the entry is now placed at `xf`.
    void place(int id, const b2Transform& xf);
    /// The shape changed (in the body's frame); what touches stays touching if it still
    /// overlaps.
    void reshape(int id, const b2Shape& shape);
    /// The layers changed: pairs that no longer meet end at the next update (with their
    /// end events), pairs that now meet are found.
    void refilter(int id, const Filter& filter);

    /// Finds the new pairs, drops the ones that are apart or no longer meet, tests the pairs
    /// whose side moved or changed, and appends the begins and ends to `out`.
    void update(std::vector<Event>& out);

    /// Pairs kept now (bounding boxes overlap, layers meet).
    int pairCount() const { return int(pairs_.size()); }

private:
    /// What a pair test reads, kept small so that the entries of a crowded level stay in
    /// the cache.
    struct Entry {
        Collider2D* collider = nullptr; ///< nullptr once removed
        b2Transform xf;                 ///< where its body stands
        b2AABB fat;                     ///< its bounding box in the broad phase
        b2Vec2 center = b2Vec2_zero;    ///< circle or box centre in the body's frame
        b2Vec2 axis{1.0f, 0.0f};        ///< a box's first axis in the body's frame
        b2Vec2 half = b2Vec2_zero;      ///< a box's half sizes
        float radius = 0.0f;            ///< a circle's radius, or a box's Box2D skin
        int proxy = LayeredBroadPhase::kNullProxy;
        int pairs = 0; ///< pair records naming it (a removed entry's id waits for 0)
        Filter filter;
        bool circle = false;
    };
    struct Pair {
        int a = 0;
        int b = 0;
        bool touching = false;
        bool fresh = true; ///< not tested yet
    };

    /// An entry as the last update left it. The pairs kept then were exactly those of two
    /// live entries that met with overlapping fat boxes: a pair begins to overlap only when
    /// a side gets a new fat box, which has it searched for, and a pair is dropped only when
    /// a side changed and the pair no longer overlaps, meets or lives.
    struct Before {
        b2AABB fat{};
        Filter filter;
        bool live = false;
    };

    static bool meets(const Filter& a, const Filter& b);
    static bool meets(const Entry& a, const Entry& b) { return meets(a.filter, b.filter); }
    /// Whether the pair was kept at the last update (so is kept now, until this update
    /// drops it), without a look-up.
    bool keptBefore(int a, int b) const;
    static BroadPhaseLayers layersOf(const Filter& filter);
    /// A pair the broad phase found (its layers meet); kept unless it is already or the
    /// entries never meet.
    void addPair(int ia, int ib);
    bool touching(int a, int b) const;
    void setShape(int id, const b2Shape& shape);
    static b2AABB bounds(const Entry& e);
    /// Moves the entry's proxy to its bounds now, `moved` being its last step of motion.
    void moveProxy(Entry& e, const b2Vec2& moved);
    void markChanged(int id);
    /// One pair record fewer names the entry; frees a removed entry's id at the last.
    void release(int id);

    // The keys of the pairs found new in one update (a pair may be found more than once):
    // an open-addressing hash set (linear probing, at most half full), emptied after the
    // search. Whether a pair is kept already is known from keptBefore.
    static std::uint64_t key(int a, int b);
    std::size_t slotOf(std::uint64_t key) const;
    bool insertKey(std::uint64_t key);
    void growKeys();
    void clearKeys();

    LayeredBroadPhase broadPhase_;
    std::vector<Entry> entries_;
    std::vector<b2PolygonShape> polygons_; ///< per entry: a box's Box2D shape, for box pairs
    std::vector<int> freeIds_;
    /// Per entry: moved, reshaped, refiltered or removed since the last update.
    std::vector<std::uint8_t> changed_;
    std::vector<int> changedIds_; ///< the entries whose flag is set
    std::vector<Before> before_;  ///< per entry; those changed since are updated at its end
    std::vector<Pair> pairs_;
    std::vector<std::uint64_t> keys_; ///< slots; kNoKey where empty
    std::size_t keyCount_ = 0;
#ifndef NDEBUG
    std::unordered_set<std::uint64_t> kept_; ///< every kept pair's key, to check keptBefore
#endif
};

} // namespace engine
