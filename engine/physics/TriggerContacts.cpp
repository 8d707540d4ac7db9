#include "engine/physics/TriggerContacts.h"

#include <box2d/b2_collision.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {
/// A move longer than this (world units) is a jump, not a step of motion: the bounding box
/// is not stretched along it (Box2D stretches a moving box four steps ahead).
constexpr float kPredictionLimit = 0.5f;

void* toUserData(int id) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
}
int fromUserData(void* p) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(p));
}
} // namespace

bool TriggerContacts::meets(const Entry& a, const Entry& b) {
    return (a.filter.trigger || b.filter.trigger) && (a.filter.mask & b.filter.category) != 0 &&
           (b.filter.mask & a.filter.category) != 0 && a.filter.group != b.filter.group;
}

std::uint64_t TriggerContacts::key(int a, int b) {
    const auto lo = static_cast<std::uint32_t>(std::min(a, b));
    const auto hi = static_cast<std::uint32_t>(std::max(a, b));
    return (std::uint64_t{hi} << 32) | lo;
}

/// Whether the shapes overlap, as Box2D's b2TestOverlap decides it for sensors: the
/// distance between the shapes' cores, less both skins, under ten float epsilons.
bool TriggerContacts::touching(const Entry& a, const Entry& b) {
    constexpr float kTolerance = 10.0f * b2_epsilon;
    if (a.circle && b.circle) {
        const b2Vec2 d = b2Mul(a.xf, a.circleShape.m_p) - b2Mul(b.xf, b.circleShape.m_p);
        const float reach = a.circleShape.m_radius + b.circleShape.m_radius + kTolerance;
        return d.LengthSquared() < reach * reach;
    }
    if (a.circle != b.circle) {
        const Entry& round = a.circle ? a : b;
        const Entry& box = a.circle ? b : a;
        // The circle's centre in the box's own axes, from the box's centre.
        const b2Vec2 p = b2MulT(box.xf, b2Mul(round.xf, round.circleShape.m_p)) - box.boxCenter;
        const b2Vec2 u = box.boxAxis;
        const float x = std::max(std::abs(b2Dot(p, u)) - box.boxHalf.x, 0.0f);
        const float y = std::max(std::abs(b2Cross(u, p)) - box.boxHalf.y, 0.0f);
        const float reach = round.circleShape.m_radius + box.boxShape.m_radius + kTolerance;
        return x * x + y * y < reach * reach;
    }
    return b2TestOverlap(&a.boxShape, 0, &b.boxShape, 0, a.xf, b.xf);
}

void TriggerContacts::setShape(Entry& e, const b2Shape& shape) {
    e.circle = shape.GetType() == b2Shape::e_circle;
    if (e.circle) {
        e.circleShape = static_cast<const b2CircleShape&>(shape);
        return;
    }
    e.boxShape = static_cast<const b2PolygonShape&>(shape);
    // The engine makes every polygon with SetAsBox: corners (-x, -y), (x, -y), (x, y),
    // (-x, y) around the centre, turned.
    const b2Vec2* v = e.boxShape.m_vertices;
    const b2Vec2 along = v[1] - v[0];
    const b2Vec2 across = v[3] - v[0];
    const float width = along.Length();
    e.boxCenter = e.boxShape.m_centroid;
    e.boxAxis = width > 0.0f ? (1.0f / width) * along : b2Vec2(1.0f, 0.0f);
    e.boxHalf = {0.5f * width, 0.5f * across.Length()};
}

b2AABB TriggerContacts::bounds(const Entry& e) {
    b2AABB box;
    e.shape().ComputeAABB(&box, e.xf, 0);
    return box;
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
        changed_.push_back(0);
    }
    Entry& e = entries_[std::size_t(id)]; // a freed one names no pair any more
    e.collider = &c;
    setShape(e, shape);
    e.xf = xf;
    e.filter = filter;
    e.proxy = broadPhase_.CreateProxy(bounds(e), toUserData(id));
    markChanged(id);
    return id;
}

void TriggerContacts::remove(int id) {
    Entry& e = entries_[std::size_t(id)];
    if (!e.collider)
        return;
    broadPhase_.DestroyProxy(e.proxy);
    e.proxy = b2BroadPhase::e_nullProxy;
    e.collider = nullptr;
    markChanged(id); // its pairs are dropped at the next update
    // Its pair records go at the next update; until then the id stays taken, so no new
    // entry inherits them.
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
    broadPhase_.MoveProxy(e.proxy, bounds(e), moved);
    markChanged(id);
}

void TriggerContacts::reshape(int id, const b2Shape& shape) {
    Entry& e = entries_[std::size_t(id)];
    setShape(e, shape);
    broadPhase_.MoveProxy(e.proxy, bounds(e), b2Vec2_zero);
    markChanged(id);
}

void TriggerContacts::refilter(int id, const Filter& filter) {
    Entry& e = entries_[std::size_t(id)];
    e.filter = filter;
    broadPhase_.TouchProxy(e.proxy); // pairs that meet now are looked for again
    markChanged(id);
}

void TriggerContacts::AddPair(void* proxyUserDataA, void* proxyUserDataB) {
    const int ia = fromUserData(proxyUserDataA);
    const int ib = fromUserData(proxyUserDataB);
    Entry& a = entries_[std::size_t(ia)];
    Entry& b = entries_[std::size_t(ib)];
    // The cheap tests first: on a crowded road most reported pairs never meet.
    if (ia == ib || !a.collider || !b.collider || !meets(a, b))
        return;
    if (!keys_.insert(key(ia, ib)).second)
        return; // kept already
    pairs_.push_back({std::min(ia, ib), std::max(ia, ib), false, true});
    ++a.pairs;
    ++b.pairs;
}

void TriggerContacts::update(std::vector<Event>& out) {
    broadPhase_.UpdatePairs(this);
    for (std::size_t i = 0; i < pairs_.size();) {
        const Pair p = pairs_[i];
        if (!p.fresh && !changed_[std::size_t(p.a)] && !changed_[std::size_t(p.b)]) {
            ++i; // neither side moved, changed or left: nothing can differ
            continue;
        }
        Entry& a = entries_[std::size_t(p.a)];
        Entry& b = entries_[std::size_t(p.b)];
        const bool live = a.collider && b.collider;
        if (!live || !meets(a, b) || !broadPhase_.TestOverlap(a.proxy, b.proxy)) {
            // A removed side's contacts were ended by whoever removed it.
            if (live && p.touching)
                out.push_back({a.collider, b.collider, false});
            keys_.erase(key(p.a, p.b));
            pairs_[i] = pairs_.back();
            pairs_.pop_back();
            release(p.a);
            release(p.b);
            continue;
        }
        Pair& kept = pairs_[i];
        kept.fresh = false;
        const bool now = touching(a, b);
        if (now != kept.touching) {
            kept.touching = now;
            out.push_back({a.collider, b.collider, now});
        }
        ++i;
    }
    for (int id : changedIds_)
        changed_[std::size_t(id)] = 0;
    changedIds_.clear();
}

} // namespace engine
