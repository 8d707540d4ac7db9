#include "engine/physics/TriggerContacts.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
/// A move longer than this (world units) is a jump, not a step of motion: the bounding box
/// is not stretched along it (Box2D stretches a moving box four steps ahead).
constexpr float kPredictionLimit = 0.5f;
/// Box2D's own overlap tolerance: shapes closer than this touch.
constexpr float kTolerance = 10.0f * b2_epsilon;
constexpr std::uint64_t kNoKey = ~std::uint64_t{0};
constexpr std::size_t kFirstKeySlots = 1024;
/// The set of new pairs is cut down to about this many slots per pair of the last update.
constexpr std::size_t kKeySlotsPerNewPair = 4;
} // namespace

// ---- Pair keys ---------------------------------------------------------------------------

std::uint64_t TriggerContacts::key(int a, int b) {
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (std::uint64_t{hi} << 32) | lo;
}

std::size_t TriggerContacts::slotOf(std::uint64_t k) const {
    return std::size_t((k * 0x9E3779B97F4A7C15ull) >> 32) & (keys_.size() - 1);
}

void TriggerContacts::growKeys() {
    std::vector<std::uint64_t> old(std::max(keys_.size() * 2, kFirstKeySlots), kNoKey);
    old.swap(keys_);
    keyCount_ = 0;
    for (std::uint64_t k : old)
        if (k != kNoKey)
            insertKey(k);
}

bool TriggerContacts::insertKey(std::uint64_t k) {
    if ((keyCount_ + 1) * 2 > keys_.size())
        growKeys();
    const std::size_t mask = keys_.size() - 1;
    for (std::size_t i = slotOf(k);; i = (i + 1) & mask) {
        if (keys_[i] == k)
            return false;
        if (keys_[i] == kNoKey) {
            keys_[i] = k;
            ++keyCount_;
            return true;
        }
    }
}

void TriggerContacts::clearKeys() {
    if (keyCount_ == 0)
        return;
    // Sized for the pairs that were new this time, so that clearing stays cheap.
    std::size_t slots = kFirstKeySlots;
    while (slots < keyCount_ * kKeySlotsPerNewPair)
        slots *= 2;
    keys_.assign(std::min(slots, keys_.size()), kNoKey);
    keyCount_ = 0;
}

// ---- Entries -----------------------------------------------------------------------------

BroadPhaseLayers TriggerContacts::layersOf(const Filter& filter) {
    return {filter.category, filter.mask};
}

bool TriggerContacts::meets(const Filter& a, const Filter& b) {
    return (a.trigger || b.trigger) && (a.mask & b.category) != 0 && (b.mask & a.category) != 0 &&
           a.group != b.group;
}

bool TriggerContacts::keptBefore(int ia, int ib) const {
    const Before& a = before_[std::size_t(ia)];
    const Before& b = before_[std::size_t(ib)];
    return a.live && b.live && meets(a.filter, b.filter) && b2TestOverlap(a.fat, b.fat);
}

/// Whether the shapes overlap, as Box2D's b2TestOverlap decides it for sensors: the
/// distance between the shapes' cores, less both radii (a box's is Box2D's thin skin),
/// under ten float epsilons.
bool TriggerContacts::touching(int ia, int ib) const {
    const Entry& a = entries_[std::size_t(ia)];
    const Entry& b = entries_[std::size_t(ib)];
    if (a.circle && b.circle) {
        const b2Vec2 d = b2Mul(a.xf, a.center) - b2Mul(b.xf, b.center);
        const float reach = a.radius + b.radius + kTolerance;
        return d.LengthSquared() < reach * reach;
    }
    if (a.circle != b.circle) {
        const Entry& round = a.circle ? a : b;
        const Entry& box = a.circle ? b : a;
        // The circle's centre in the box's own axes, from the box's centre.
        const b2Vec2 p = b2MulT(box.xf, b2Mul(round.xf, round.center)) - box.center;
        const float x = std::max(std::abs(b2Dot(p, box.axis)) - box.half.x, 0.0f);
        const float y = std::max(std::abs(b2Cross(box.axis, p)) - box.half.y, 0.0f);
        const float reach = round.radius + box.radius + kTolerance;
        return x * x + y * y < reach * reach;
    }
    return b2TestOverlap(&polygons_[std::size_t(ia)], 0, &polygons_[std::size_t(ib)], 0, a.xf,
                         b.xf);
}

void TriggerContacts::setShape(int id, const b2Shape& shape) {
    Entry& e = entries_[std::size_t(id)];
    e.circle = shape.GetType() == b2Shape::e_circle;
    if (e.circle) {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        e.center = circle.m_p;
        e.radius = circle.m_radius;
        return;
    }
    const auto& box = static_cast<const b2PolygonShape&>(shape);
    polygons_[std::size_t(id)] = box;
    // The engine makes every polygon with SetAsBox: corners (-x, -y), (x, -y), (x, y),
    // (-x, y) around the centre, turned.
    const b2Vec2* v = box.m_vertices;
    const b2Vec2 along = v[1] - v[0];
    const b2Vec2 across = v[3] - v[0];
    const float width = along.Length();
    e.center = box.m_centroid;
    e.axis = width > 0.0f ? (1.0f / width) * along : b2Vec2(1.0f, 0.0f);
    e.half = {0.5f * width, 0.5f * across.Length()};
    e.radius = box.m_radius;
}

b2AABB TriggerContacts::bounds(const Entry& e) {
    const b2Vec2 c = b2Mul(e.xf, e.center);
    b2Vec2 reach{e.radius, e.radius};
    if (!e.circle) {
        const b2Vec2 u = b2Mul(e.xf.q, e.axis);
        reach.x += std::abs(u.x) * e.half.x + std::abs(u.y) * e.half.y;
        reach.y += std::abs(u.y) * e.half.x + std::abs(u.x) * e.half.y;
    }
    b2AABB box;
    box.lowerBound = c - reach;
    box.upperBound = c + reach;
    return box;
}

void TriggerContacts::moveProxy(Entry& e, const b2Vec2& moved) {
    broadPhase_.moveProxy(e.proxy, bounds(e), moved);
    e.fat = broadPhase_.fatAABB(e.proxy);
}

void TriggerContacts::markChanged(int id) {
    if (!changed_[std::size_t(id)]) {
        changed_[std::size_t(id)] = 1;
        changedIds_.push_back(id);
    }
}

int TriggerContacts::add(Collider2D& c, const b2Shape& shape, const b2Transform& xf,
                         const Filter& filter) {
    int id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = int(entries_.size());
        entries_.emplace_back();
        polygons_.emplace_back();
        changed_.push_back(0);
        before_.emplace_back();
    }
    before_[std::size_t(id)].live = false; // a reused id had no pairs left
    Entry& e = entries_[std::size_t(id)];  // a freed one names no pair any more
    e.collider = &c;
    e.xf = xf;
    e.filter = filter;
    setShape(id, shape);
    e.proxy = broadPhase_.createProxy(bounds(e), layersOf(filter), id);
    e.fat = broadPhase_.fatAABB(e.proxy);
    markChanged(id);
    return id;
}

void TriggerContacts::remove(int id) {
    Entry& e = entries_[std::size_t(id)];
    if (!e.collider)
        return;
    broadPhase_.destroyProxy(e.proxy);
    e.proxy = LayeredBroadPhase::kNullProxy;
    e.collider = nullptr;
    markChanged(id); // its pairs are dropped at the next update
    // Until then the id stays taken, so no new entry inherits them.
    if (e.pairs == 0)
        freeIds_.push_back(id);
}

void TriggerContacts::release(int id) {
    Entry& e = entries_[std::size_t(id)];
    if (--e.pairs == 0 && !e.collider)
        freeIds_.push_back(id);
}

void TriggerContacts::place(int id, const b2Transform& xf) {
    Entry& e = entries_[std::size_t(id)];
    if (e.xf.p == xf.p && e.xf.q.s == xf.q.s && e.xf.q.c == xf.q.c)
        return;
    b2Vec2 moved = xf.p - e.xf.p;
    if (moved.LengthSquared() > kPredictionLimit * kPredictionLimit)
        moved.SetZero();
    e.xf = xf;
    moveProxy(e, moved);
    markChanged(id);
}

void TriggerContacts::reshape(int id, const b2Shape& shape) {
    setShape(id, shape);
    moveProxy(entries_[std::size_t(id)], b2Vec2_zero);
    markChanged(id);
}

void TriggerContacts::refilter(int id, const Filter& filter) {
    Entry& e = entries_[std::size_t(id)];
    e.filter = filter;
    broadPhase_.setLayers(e.proxy, layersOf(filter));
    broadPhase_.touchProxy(e.proxy); // pairs that meet now are found
    markChanged(id);
}

// ---- Pairs -------------------------------------------------------------------------------

void TriggerContacts::addPair(int ia, int ib) {
    Entry& a = entries_[std::size_t(ia)];
    Entry& b = entries_[std::size_t(ib)];
    // The cheap tests first: on a crowded road most reported pairs never meet.
    if (ia == ib || !a.collider || !b.collider || !meets(a, b))
        return;
    const std::uint64_t k = key(ia, ib);
#ifndef NDEBUG
    const bool listed = kept_.count(k) != 0;
#endif
    if (keptBefore(ia, ib)) {
        assert(listed);
        return; // kept already
    }
    if (!insertKey(k))
        return; // found twice in this update
#ifndef NDEBUG
    assert(!listed);
    kept_.insert(k);
#endif
    pairs_.push_back({std::min(ia, ib), std::max(ia, ib), false, true});
    ++a.pairs;
    ++b.pairs;
}

void TriggerContacts::update(std::vector<Event>& out) {
    broadPhase_.updatePairs([this](int a, int b) { addPair(a, b); });
    clearKeys();
    for (std::size_t i = 0; i < pairs_.size();) {
        const Pair p = pairs_[i];
        if (!p.fresh && !changed_[std::size_t(p.a)] && !changed_[std::size_t(p.b)]) {
            ++i; // neither side moved, changed or left: nothing can differ
            continue;
        }
        const Entry& a = entries_[std::size_t(p.a)];
        const Entry& b = entries_[std::size_t(p.b)];
        const bool live = a.collider && b.collider;
        if (!live || !meets(a, b) || !b2TestOverlap(a.fat, b.fat)) {
            // A removed side's contacts were ended by whoever removed it.
            if (live && p.touching)
                out.push_back({a.collider, b.collider, false});
#ifndef NDEBUG
            kept_.erase(key(p.a, p.b));
#endif
            pairs_[i] = pairs_.back();
            pairs_.pop_back();
            release(p.a);
            release(p.b);
            continue;
        }
        Pair& kept = pairs_[i];
        kept.fresh = false;
        const bool now = touching(p.a, p.b);
        if (now != kept.touching) {
            kept.touching = now;
            out.push_back({a.collider, b.collider, now});
        }
        ++i;
    }
    for (int id : changedIds_) {
        changed_[std::size_t(id)] = 0;
        const Entry& e = entries_[std::size_t(id)];
        before_[std::size_t(id)] = {e.fat, e.filter, e.collider != nullptr};
    }
    changedIds_.clear();
}

} // namespace engine
