#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TriggerContacts.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <spdlog/spdlog.h>
#include <stdexcept>

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kDefaultGravity = -9.81f; ///< world units per second squared, down
/// Smallest half size or radius given to Box2D (world units): a collider scaled to zero
/// (a tween growing from nothing) still has a valid shape.
constexpr float kMinExtent = 0.001f;
/// Shape changes smaller than this (world units, radians) are not applied.
constexpr float kShapeTolerance = 1e-5f;
/// A collider's contact list is closed up when it has more than this many gaps and they
/// are more than half of it.
constexpr std::size_t kTouchGapsBeforeCompacting = 8;
/// Slots of the contact index when the first contact begins (a power of two).
constexpr std::size_t kFirstIndexSlots = 1024;

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}
Vec2 rotate(Vec2 v, float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
Collider2D* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}
/// Equal up to float noise: a shape recomputed from a transform the last step wrote back
/// differs in the last bits, which must not rebuild it every step.
bool sameShape(const ColliderShape& a, const ColliderShape& b) {
    auto near = [](float x, float y) { return std::abs(x - y) <= kShapeTolerance; };
    return a.circle == b.circle && near(a.center.x, b.center.x) && near(a.center.y, b.center.y) &&
           near(a.angle, b.angle) && near(a.halfSize.x, b.halfSize.x) &&
           near(a.halfSize.y, b.halfSize.y) && near(a.radius, b.radius);
}
void fillShape(b2PolygonShape& box, const ColliderShape& s) {
    box.SetAsBox(std::max(s.halfSize.x, kMinExtent), std::max(s.halfSize.y, kMinExtent),
                 toB2(s.center), s.angle);
}
void fillShape(b2CircleShape& circle, const ColliderShape& s) {
    circle.m_p = toB2(s.center);
    circle.m_radius = std::max(s.radius, kMinExtent);
}
/// The Box2D form of a collider's shape, in the frame of the body that carries it.
struct ShapeHolder {
    b2PolygonShape box;
    b2CircleShape circle;
    const b2Shape* shape = nullptr;
    explicit ShapeHolder(const ColliderShape& s) {
        if (s.circle) {
            fillShape(circle, s);
            shape = &circle;
        } else {
            fillShape(box, s);
            shape = &box;
        }
    }
};
/// The filter of a trigger's fixture on a dynamic body: it is there for the body's mass
/// only, its contacts are found by TriggerContacts.
b2Filter noBox2DContacts() {
    b2Filter f;
    f.categoryBits = 0;
    f.maskBits = 0;
    return f;
}
/// Draw order of the object's sprite, for ordering taps: higher draws on top.
std::pair<int, int> drawOrder(const GameObject& o) {
    if (const auto* sr = o.get<SpriteRenderer>())
        return {sr->sortingLayer, sr->order};
    return {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
}
} // namespace

// Box2D calls both from inside b2World::Step (and when fixtures are destroyed); nothing is
// delivered from here, contacts are only queued.
class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld& w) : w_(w) {}

    void BeginContact(b2Contact* c) override { queue(c, true); }
    void EndContact(b2Contact* c) override { queue(c, false); }

    /// Layers first, then the colliders of one body (one Rigidbody2D, or one object without
    /// any) never meet each other.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const b2Filter& a = fa->GetFilterData();
        const b2Filter& b = fb->GetFilterData();
        if ((a.maskBits & b.categoryBits) == 0 || (b.maskBits & a.categoryBits) == 0)
            return false;
        return contactGroup(*colliderOf(fa)) != contactGroup(*colliderOf(fb));
    }

private:
    void queue(b2Contact* c, bool begin) {
        if (w_.silence_ > 0)
            return;
        w_.events_.push_back({colliderOf(c->GetFixtureA()), colliderOf(c->GetFixtureB()), begin});
    }
    PhysicsWorld& w_;
};

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), listener_(std::make_unique<Listener>(*this)),
      world_(std::make_unique<b2World>(b2Vec2(0.0f, kDefaultGravity))),
      triggers_(std::make_unique<TriggerContacts>()) {
    world_->SetContactListener(listener_.get());
    world_->SetContactFilter(listener_.get());
    loadLayers(kLayerFile);
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty: the scene goes first and every component leaves.
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->contact_ = -1;
        c->touching_.clear();
        c->endedTouches_ = 0;
    }
    for (Rigidbody2D* rb : bodies_) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
    }
    world_->SetContactListener(nullptr);
}

// ---- Layers ------------------------------------------------------------------------------

bool PhysicsWorld::loadLayers(const std::string& resourcePath) {
    try {
        const std::string text = engine_.resources().loadText(resourcePath);
        nlohmann::json j;
        try {
            j = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            throw ContentError(resourcePath + ": not valid JSON: " + e.what());
        }
        setLayers(CollisionLayers::fromJson(j, resourcePath));
        return true;
    } catch (const std::exception& e) {
        spdlog::error("Collision layers: {}. Fix the file; until then the layer table in use "
                      "stays ({}).",
                      e.what(), layers_.knownNames());
        return false;
    }
}

void PhysicsWorld::setLayers(CollisionLayers table) {
    layers_ = std::move(table);
    reportedLayers_.clear();
    for (Collider2D* c : colliders_)
        if (c->contact_ >= 0) {
            if (c->fixture_ && !c->builtTrigger_)
                c->fixture_->SetFilterData(filterFor(*c));
            triggers_->refilter(c->contact_, contactFilter(*c));
            c->builtLayer_ = c->layer;
        }
}

int PhysicsWorld::layerIndex(Collider2D& c) {
    const int at = layers_.index(c.layer);
    if (at >= 0)
        return at;
    if (std::find(reportedLayers_.begin(), reportedLayers_.end(), c.layer) ==
        reportedLayers_.end()) {
        reportedLayers_.push_back(c.layer);
        spdlog::error("{}: collision layer \"{}\" is not in content/{} (layers: {}); add it "
                      "there or fix the collider's \"layer\" field. The collider uses \"{}\" "
                      "meanwhile.",
                      c.describe(), c.layer, kLayerFile, layers_.knownNames(),
                      CollisionLayers::kDefault);
    }
    return std::max(layers_.index(CollisionLayers::kDefault), 0);
}

b2Filter PhysicsWorld::filterFor(Collider2D& c) {
    const int at = layerIndex(c);
    b2Filter f;
    f.categoryBits = static_cast<uint16>(LayerMask{1} << at);
    f.maskBits = static_cast<uint16>(layers_.touchMask(at));
    return f;
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(world_->GetGravity());
}

void PhysicsWorld::setGravity(Vec2 g) {
    world_->SetGravity(toB2(g));
}

LayerMask PhysicsWorld::queryBit(const Collider2D& c) const {
    const LayerMask bit = layers_.bit(c.layer);
    return bit != 0 ? bit : layers_.bit(CollisionLayers::kDefault);
}

int PhysicsWorld::contactCount() const {
    return world_->GetContactCount() + triggers_->pairCount();
}

const void* PhysicsWorld::contactGroup(const Collider2D& c) {
    return c.body_ ? static_cast<const void*>(c.body_) : static_cast<const void*>(&c.gameObject());
}

TriggerFilter PhysicsWorld::contactFilter(Collider2D& c) {
    const b2Filter f = filterFor(c);
    return {f.categoryBits, f.maskBits, c.isTrigger, contactGroup(c)};
}

// ---- Joining and leaving -----------------------------------------------------------------

void PhysicsWorld::join(Collider2D& c) {
    c.world_ = this;
    c.slot_ = colliders_.size();
    c.rebuild_ = true;
    colliders_.push_back(&c);
}

void PhysicsWorld::leave(Collider2D& c, bool quiet) {
    // Out of the list first: a handler reached from the exits below may switch it off (or
    // on) again.
    Collider2D* last = colliders_.back();
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    c.world_ = nullptr;
    scrub(c);
    removeFixture(c, quiet ? Exits::Silent : Exits::Now);
    c.body_ = nullptr; // found again at the next step if a handler switched it back on
}

void PhysicsWorld::join(Rigidbody2D& rb) {
    rb.world_ = this;
    rb.slot_ = bodies_.size();
    rb.builtType_ = rb.bodyType;
    rb.builtSimulated_ = rb.simulated;
    bodies_.push_back(&rb);
    markColliders(rb.gameObject());
}

void PhysicsWorld::leave(Rigidbody2D& rb, bool quiet) {
    // Out of the list first, so the colliders it governed no longer find it.
    Rigidbody2D* last = bodies_.back();
    bodies_[rb.slot_] = last;
    last->slot_ = rb.slot_;
    bodies_.pop_back();
    rb.world_ = nullptr;
    // Its colliders fall back to another body at the next step; those on its Box2D body
    // lose their fixtures now, as the body goes. (The world's list, not the object's: from
    // a destructor the object's components may be half gone.) No handler runs until the
    // body is gone.
    std::vector<Handle<Collider2D>> riders;
    for (Collider2D* c : colliders_)
        if (c->body_ == &rb) {
            if (c->fixture_ && !c->ownBody_) {
                dropFixture(*c);
                riders.emplace_back(c);
            }
            c->body_ = nullptr;
            c->rebuild_ = true;
        }
    if (rb.body_) {
        ++silence_;
        world_->DestroyBody(rb.body_);
        --silence_;
        rb.body_ = nullptr;
    }
    for (const auto& c : riders)
        if (c.exists())
            removeFixture(*c.get(), quiet ? Exits::Silent : Exits::Now);
}

void PhysicsWorld::markColliders(GameObject& root) {
    std::vector<Collider2D*> below;
    root.getAllInChildren(below, true);
    for (Collider2D* c : below)
        if (c->world_)
            c->rebuild_ = true;
}

// ---- Fixtures ----------------------------------------------------------------------------

void PhysicsWorld::buildFixture(Collider2D& c, const ColliderShape& local) {
    const ShapeHolder shape(local);
    const bool onRigidbody = c.body_ && c.body_->body_;
    const Transform& t = c.transform();
    b2Transform at(toB2(t.position().xy()), b2Rot(t.rotation() * kDegToRad));
    // A trigger needs Box2D only for the mass of a dynamic body that carries it; its
    // contacts, like every trigger's, are found by TriggerContacts. A solid collider is a
    // Box2D fixture: on its dynamic body, or on a static or kinematic body of its own.
    if (onRigidbody || !c.isTrigger) {
        b2Body* body = nullptr;
        if (onRigidbody) {
            body = c.body_->body_;
            c.body_->massDirty_ = true;
        } else {
            b2BodyDef def;
            def.position = at.p;
            def.angle = t.rotation() * kDegToRad;
            def.type = c.body_ && c.body_->bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                                           : b2_staticBody;
            body = world_->CreateBody(&def);
            c.ownBody_ = body;
        }
        b2FixtureDef def;
        def.shape = shape.shape;
        def.isSensor = c.isTrigger;
        def.density = c.ownBody_ ? 0.0f : 1.0f;
        def.friction = c.friction;
        def.filter = c.isTrigger ? noBox2DContacts() : filterFor(c);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixture_ = body->CreateFixture(&def);
        at = body->GetTransform();
    }
    c.contact_ = triggers_->add(c, *shape.shape, at, contactFilter(c));
    c.built_ = local;
    c.builtTrigger_ = c.isTrigger;
    c.builtLayer_ = c.layer;
}

void PhysicsWorld::dropFixture(Collider2D& c) {
    if (c.contact_ >= 0) {
        triggers_->remove(c.contact_);
        c.contact_ = -1;
    }
    if (!c.fixture_)
        return;
    ++silence_;
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    } else {
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        if (c.body_)
            c.body_->massDirty_ = true;
    }
    --silence_;
    c.fixture_ = nullptr;
}

void PhysicsWorld::removeFixture(Collider2D& c, Exits exits) {
    dropFixture(c);
    // Contacts may outlive the fixture until their deferred exits are delivered, so they
    // are ended even when there is no fixture any more.
    switch (exits) {
    case Exits::Now:
        endContactsNow(c);
        break;
    case Exits::Deferred:
        // Delivered after the coming step, before any enter the new fixture makes.
        for (std::uint32_t id : c.touching_)
            if (id != kNoContact) {
                const Contact& k = contacts_[id];
                events_.push_back({&c, k.a == &c ? k.b : k.a, false});
            }
        break;
    case Exits::Silent:
        removeContacts(c);
        break;
    }
}

// ---- Contact lists -----------------------------------------------------------------------

std::uint32_t PhysicsWorld::pairHash(const Collider2D* x, const Collider2D* y) {
    auto lo = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(std::min(x, y)));
    auto hi = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(std::max(x, y)));
    std::uint64_t h =
        lo * 0x9E3779B97F4A7C15ull ^ (hi + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    return static_cast<std::uint32_t>(h >> 32);
}

void PhysicsWorld::growIndex() {
    std::vector<IndexSlot> old(std::max(index_.size() * 2, kFirstIndexSlots));
    old.swap(index_);
    const std::size_t mask = index_.size() - 1;
    for (const IndexSlot& slot : old)
        if (slot.contact != kNoContact) {
            std::size_t i = slot.hash & mask;
            while (index_[i].contact != kNoContact)
                i = (i + 1) & mask;
            index_[i] = slot;
        }
}

void PhysicsWorld::indexErase(std::uint32_t id) {
    const Contact& k = contacts_[id];
    const std::size_t mask = index_.size() - 1;
    std::size_t hole = pairHash(k.a, k.b) & mask;
    while (index_[hole].contact != id)
        hole = (hole + 1) & mask;
    indexEraseAt(hole);
}

void PhysicsWorld::indexEraseAt(std::size_t hole) {
    const std::size_t mask = index_.size() - 1;
    // Slots after the hole move back into it unless that would put them before their own
    // home, so that every record stays reachable from its home without gaps.
    for (std::size_t j = (hole + 1) & mask; index_[j].contact != kNoContact; j = (j + 1) & mask) {
        const std::size_t home = index_[j].hash & mask;
        if (((j - home) & mask) >= ((j - hole) & mask)) {
            index_[hole] = index_[j];
            hole = j;
        }
    }
    index_[hole] = {};
    --indexed_;
}

std::size_t PhysicsWorld::findSlot(const Collider2D* x, const Collider2D* y,
                                   std::uint32_t hash) const {
    const std::size_t mask = index_.size() - 1;
    std::size_t i = hash & mask;
    for (; index_[i].contact != kNoContact; i = (i + 1) & mask) {
        if (index_[i].hash != hash)
            continue;
        const Contact& k = contacts_[index_[i].contact];
        if ((k.a == x && k.b == y) || (k.a == y && k.b == x))
            break;
    }
    return i;
}

std::uint32_t PhysicsWorld::findContact(const Collider2D* x, const Collider2D* y) const {
    if (index_.empty())
        return kNoContact;
    return index_[findSlot(x, y, pairHash(x, y))].contact;
}

bool PhysicsWorld::entered(const Collider2D& self, const Collider2D& other) const {
    const std::uint32_t id = findContact(&self, &other);
    if (id == kNoContact)
        return false;
    const Contact& k = contacts_[id];
    return k.a == &self ? k.enteredA : k.enteredB;
}

std::uint32_t PhysicsWorld::addContact(Collider2D& a, Collider2D& b, bool trigger) {
    // One walk of the pair's slots: it ends at the pair's record or at the free slot the new
    // record takes.
    if ((indexed_ + 1) * 2 > index_.size())
        growIndex();
    const std::uint32_t hash = pairHash(&a, &b);
    const std::size_t slot = findSlot(&a, &b, hash);
    if (index_[slot].contact != kNoContact)
        return kNoContact;
    std::uint32_t id;
    if (!freeContacts_.empty()) {
        id = freeContacts_.back();
        freeContacts_.pop_back();
    } else {
        id = static_cast<std::uint32_t>(contacts_.size());
        contacts_.emplace_back();
    }
    Contact& k = contacts_[id];
    k = {&a,
         &b,
         static_cast<std::uint32_t>(a.touching_.size()),
         static_cast<std::uint32_t>(b.touching_.size()),
         trigger,
         false,
         false};
    a.touching_.push_back(id);
    b.touching_.push_back(id);
    index_[slot] = {id, hash};
    ++indexed_;
    return id;
}

void PhysicsWorld::unlist(Collider2D& self, std::uint32_t slot) {
    if (std::size_t(slot) + 1 == self.touching_.size()) {
        self.touching_.pop_back(); // the newest: no gap
        return;
    }
    self.touching_[slot] = kNoContact;
    ++self.endedTouches_;
    compactTouches(self);
}

void PhysicsWorld::removeContact(std::uint32_t id) {
    indexErase(id);
    forgetContact(id);
}

void PhysicsWorld::forgetContact(std::uint32_t id) {
    Contact& k = contacts_[id];
    Collider2D& a = *k.a;
    Collider2D& b = *k.b;
    const std::uint32_t slotA = k.slotA, slotB = k.slotB;
    k = {};
    freeContacts_.push_back(id);
    unlist(a, slotA);
    unlist(b, slotB);
}

void PhysicsWorld::removeContacts(Collider2D& self) {
    // The list is taken first: the other sides' lists close up as their records go.
    std::vector<std::uint32_t> list;
    list.swap(self.touching_);
    self.endedTouches_ = 0;
    for (std::uint32_t id : list) {
        if (id == kNoContact)
            continue;
        indexErase(id);
        Contact& k = contacts_[id];
        Collider2D& other = k.a == &self ? *k.b : *k.a;
        const std::uint32_t otherSlot = k.a == &self ? k.slotB : k.slotA;
        k = {};
        freeContacts_.push_back(id);
        unlist(other, otherSlot);
    }
}

void PhysicsWorld::compactTouches(Collider2D& self) {
    auto& list = self.touching_;
    if (self.endedTouches_ <= kTouchGapsBeforeCompacting || self.endedTouches_ * 2 <= list.size())
        return;
    std::size_t to = 0;
    for (std::size_t from = 0; from < list.size(); ++from) {
        const std::uint32_t id = list[from];
        if (id == kNoContact)
            continue;
        if (to != from) {
            list[to] = id;
            Contact& k = contacts_[id];
            (k.a == &self ? k.slotA : k.slotB) = static_cast<std::uint32_t>(to);
        }
        ++to;
    }
    list.resize(to);
    self.endedTouches_ = 0;
}

void PhysicsWorld::endContactsNow(Collider2D& c) {
    struct Ending {
        Handle<Collider2D> other;
        bool trigger;
        bool selfEntered;
        bool otherEntered;
    };
    // Both sides forget the contact before any handler runs.
    std::vector<Ending> endings;
    endings.reserve(c.touching_.size());
    for (std::uint32_t id : c.touching_) {
        if (id == kNoContact)
            continue;
        const Contact& k = contacts_[id];
        const bool first = k.a == &c;
        endings.push_back({Handle<Collider2D>(first ? k.b : k.a), k.trigger,
                           first ? k.enteredA : k.enteredB, first ? k.enteredB : k.enteredA});
        ++contactEvents_;
    }
    removeContacts(c);
    Handle<Collider2D> self(&c);
    for (const auto& e : endings) {
        if (!self.exists())
            break;
        if (Collider2D* other = e.other.get()) {
            if (e.otherEntered)
                send(*other, c, e.trigger, false);
            if (e.selfEntered && self.exists() && e.other.exists())
                send(c, *other, e.trigger, false);
        }
    }
}

void PhysicsWorld::scrub(const Collider2D& c) {
    for (auto& e : events_)
        if (e.a == &c || e.b == &c)
            e.a = e.b = nullptr;
}

// ---- Step --------------------------------------------------------------------------------

void PhysicsWorld::step(float dt) {
    if (dt <= 0.0f || stepping_)
        return;
    stepping_ = true;
    // Index loops: a body or collider may only leave through a handler, and handlers run
    // in deliver() alone.
    for (std::size_t i = 0; i < bodies_.size(); ++i)
        syncBody(*bodies_[i], dt);
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        syncCollider(*colliders_[i]);
    for (Rigidbody2D* rb : bodies_)
        if (rb->body_ && (rb->massDirty_ || rb->builtMass_ != rb->mass)) {
            b2MassData m;
            rb->body_->ResetMassData();
            rb->body_->GetMassData(&m);
            const float scale = m.mass > 0.0f ? std::max(rb->mass, 1e-4f) / m.mass : 1.0f;
            m.mass *= scale;
            m.I *= scale;
            rb->body_->SetMassData(&m);
            rb->massDirty_ = false;
            rb->builtMass_ = rb->mass;
        }

    // Trigger contacts where the bodies stand before the step, as Box2D tests its own
    // contacts before it moves anything.
    triggers_->update(triggerEvents_);
    for (const auto& e : triggerEvents_)
        events_.push_back({e.a, e.b, e.begin});
    triggerEvents_.clear();

    // Continuous collision only matters for solid dynamic bodies; without any, Box2D would
    // still walk every contact twice per step for it.
    world_->SetContinuousPhysics(std::any_of(bodies_.begin(), bodies_.end(),
                                             [](const Rigidbody2D* rb) { return rb->body_; }));
    world_->Step(dt, kVelocityIterations, kPositionIterations);

    for (Rigidbody2D* rb : bodies_) {
        if (!rb->body_)
            continue;
        Transform& t = rb->transform();
        const Vec2 p = fromB2(rb->body_->GetPosition());
        t.setPosition(Vec3{p, t.position().z});
        if (!rb->fixedRotation)
            t.setRotation(rb->body_->GetAngle() * kRadToDeg);
        rb->placed_ = t.position().xy();
        rb->placedAngle_ = t.rotation();
        rb->velocity = fromB2(rb->body_->GetLinearVelocity());
    }
    deliver();
    stepping_ = false;
}

void PhysicsWorld::syncBody(Rigidbody2D& rb, float dt) {
    if (rb.bodyType != rb.builtType_ || rb.simulated != rb.builtSimulated_) {
        rb.builtType_ = rb.bodyType;
        rb.builtSimulated_ = rb.simulated;
        markColliders(rb.gameObject());
    }
    Transform& t = rb.transform();
    const bool wantBody = rb.bodyType == BodyType::Dynamic && rb.simulated;
    if (!wantBody && rb.body_) {
        for (Collider2D* c : colliders_)
            if (c->body_ == &rb && c->fixture_ && !c->ownBody_)
                removeFixture(*c, Exits::Deferred);
        ++silence_;
        world_->DestroyBody(rb.body_);
        --silence_;
        rb.body_ = nullptr;
    }
    if (!rb.simulated)
        return;
    if (rb.bodyType == BodyType::Kinematic && rb.velocity != Vec2{})
        t.setPosition(Vec3{t.position().xy() + rb.velocity * dt, t.position().z});
    if (!wantBody)
        return;

    const Vec2 pos = t.position().xy();
    const float angle = t.rotation();
    if (!rb.body_) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position = toB2(pos);
        def.angle = angle * kDegToRad;
        rb.body_ = world_->CreateBody(&def);
        rb.massDirty_ = true;
    } else if (pos != rb.placed_ || angle != rb.placedAngle_) {
        rb.body_->SetTransform(toB2(pos), angle * kDegToRad); // the game moved it
        rb.body_->SetAwake(true);
    }
    rb.placed_ = pos;
    rb.placedAngle_ = angle;
    b2Body& b = *rb.body_;
    if (fromB2(b.GetLinearVelocity()) != rb.velocity)
        b.SetLinearVelocity(toB2(rb.velocity));
    b.SetGravityScale(rb.gravityScale);
    b.SetFixedRotation(rb.fixedRotation);
    if (rb.pendingForce_ != Vec2{}) {
        b.ApplyForceToCenter(toB2(rb.pendingForce_), true);
        rb.pendingForce_ = {};
    }
}

void PhysicsWorld::syncCollider(Collider2D& c) {
    if (c.rebuild_) {
        removeFixture(c, Exits::Deferred);
        c.body_ = c.attachedRigidbody();
        c.rebuild_ = false;
    }
    if (c.body_ && !c.body_->simulated) {
        removeFixture(c, Exits::Deferred);
        return;
    }
    if (c.contact_ >= 0 && c.isTrigger != c.builtTrigger_)
        removeFixture(c, Exits::Deferred);

    // The shape in the frame of the body that carries it: the governing dynamic body, or a
    // body of its own placed at the object.
    const Transform& t = c.transform();
    const bool onRigidbody = c.body_ && c.body_->body_;
    ColliderShape local;
    Vec2 ownPos{};
    float ownAngle = 0.0f;
    if (onRigidbody) {
        const ColliderShape world = c.worldShape();
        const Transform& bt = c.body_->transform();
        const float bodyAngle = bt.rotation() * kDegToRad;
        local = world;
        local.center = rotate(world.center - bt.position().xy(), -bodyAngle);
        local.angle = world.angle - bodyAngle;
    } else {
        const Vec3 s = t.lossyScale();
        local = c.scaledShape({s.x, s.y});
        ownPos = t.position().xy();
        ownAngle = t.rotation() * kDegToRad;
    }

    if (c.contact_ < 0) {
        buildFixture(c, local);
        return;
    }
    // Only what moved is put somewhere: a body set where it already is would still make
    // Box2D look for new pairs.
    if (c.ownBody_ &&
        (fromB2(c.ownBody_->GetPosition()) != ownPos || c.ownBody_->GetAngle() != ownAngle)) {
        c.ownBody_->SetTransform(toB2(ownPos), ownAngle);
        if (c.ownBody_->GetType() != b2_staticBody)
            c.ownBody_->SetAwake(true);
    }
    triggers_->place(c.contact_, onRigidbody ? c.body_->body_->GetTransform()
                                             : b2Transform(toB2(ownPos), b2Rot(ownAngle)));
    if (!sameShape(local, c.built_)) {
        // In place, so what already touches stays touching; setting the body where it is
        // makes Box2D refresh the shape's bounds.
        const ShapeHolder shape(local);
        if (c.fixture_) {
            if (local.circle)
                *static_cast<b2CircleShape*>(c.fixture_->GetShape()) = shape.circle;
            else
                *static_cast<b2PolygonShape*>(c.fixture_->GetShape()) = shape.box;
            b2Body* body = c.fixture_->GetBody();
            body->SetTransform(body->GetPosition(), body->GetAngle());
            if (!c.ownBody_)
                c.body_->massDirty_ = true;
        }
        triggers_->reshape(c.contact_, *shape.shape);
        c.built_ = local;
    }
    if (c.layer != c.builtLayer_) {
        if (c.fixture_ && !c.builtTrigger_)
            c.fixture_->SetFilterData(filterFor(c));
        triggers_->refilter(c.contact_, contactFilter(c));
        c.builtLayer_ = c.layer;
    }
}

// ---- Contacts ----------------------------------------------------------------------------

void PhysicsWorld::deliver() {
    // Index loop: handlers may scrub events of colliders that leave.
    for (std::size_t i = 0; i < events_.size(); ++i) {
        Event e = events_[i];
        if (!e.a || !e.b)
            continue;
        if (e.a->sequence() > e.b->sequence())
            std::swap(e.a, e.b); // the older collider's side hears first
        ++contactEvents_;

        Handle<Collider2D> a(e.a), b(e.b);
        if (e.begin) {
            if (e.a->contact_ < 0 || e.b->contact_ < 0)
                continue;
            const bool trigger = e.a->builtTrigger_ || e.b->builtTrigger_;
            const std::uint32_t id = addContact(*e.a, *e.b, trigger);
            if (id == kNoContact)
                continue;
            contacts_[id].enteredA = true;
            send(*e.a, *e.b, trigger, true);
            // The handler may have ended the contact (no record is made meanwhile: only
            // this loop makes them).
            if (a.exists() && b.exists() && contacts_[id].a == e.a && contacts_[id].b == e.b) {
                contacts_[id].enteredB = true;
                send(*e.b, *e.a, trigger, true);
            }
        } else {
            if (index_.empty())
                continue;
            const std::size_t slot = findSlot(e.a, e.b, pairHash(e.a, e.b));
            const std::uint32_t id = index_[slot].contact;
            if (id == kNoContact)
                continue;
            const Contact k = contacts_[id];
            indexEraseAt(slot);
            forgetContact(id);
            const bool first = k.a == e.a;
            if (first ? k.enteredA : k.enteredB)
                send(*e.a, *e.b, k.trigger, false);
            if ((first ? k.enteredB : k.enteredA) && a.exists() && b.exists())
                send(*e.b, *e.a, k.trigger, false);
        }
    }
    events_.clear();
}

void PhysicsWorld::send(Collider2D& self, Collider2D& other, bool trigger, bool enter) {
    GameObject& o = self.gameObject();
    const std::uint8_t bit = trigger ? (enter ? kTriggerEnterHook : kTriggerExitHook)
                                     : (enter ? kCollisionEnterHook : kCollisionExitHook);
    if (!(o.contactHooks() & bit))
        return; // no component of the object handles it
    const Handle<GameObject> object(&o);
    const Handle<Collider2D> otherLive(&other);
    const char* hook = trigger ? (enter ? "OnTriggerEnter" : "OnTriggerExit")
                               : (enter ? "OnCollisionEnter" : "OnCollisionExit");
    // Asked again after every handler, which may switch off, deactivate or destroy anything.
    auto listening = [&] {
        return object.exists() && otherLive.exists() && o.isLive() && o.activeInHierarchy();
    };
    if (!listening())
        return;
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component* comp = o.components()[i].get();
        // (A component whose class does not override the hook has nothing to run.)
        if (!(comp->contactHooks() & bit) || !comp->isLive())
            continue;
        try {
            if (trigger)
                enter ? comp->OnTriggerEnter(other) : comp->OnTriggerExit(other);
            else
                enter ? comp->OnCollisionEnter(other) : comp->OnCollisionExit(other);
        } catch (const std::exception& ex) {
            spdlog::error("{}: {} failed: {}", comp->describe(), hook, ex.what());
        }
        if (!listening())
            return;
    }
}

// ---- Queries -----------------------------------------------------------------------------

std::vector<Collider2D*> PhysicsWorld::collidersAt(Vec2 p, LayerMask mask) const {
    struct Hit {
        Collider2D* c;
        float z;
        std::pair<int, int> draw;
    };
    std::vector<Hit> hits;
    for (Collider2D* c : colliders_)
        if ((queryBit(*c) & mask) != 0)
            if (c->overlapPoint(p))
                hits.push_back({c, c->transform().position().z, drawOrder(c->gameObject())});
    std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.z != b.z)
            return a.z < b.z;
        if (a.draw != b.draw)
            return a.draw > b.draw;
        return a.c->sequence() > b.c->sequence();
    });
    std::vector<Collider2D*> out;
    out.reserve(hits.size());
    for (const auto& h : hits)
        out.push_back(h.c);
    return out;
}

std::vector<Collider2D*> PhysicsWorld::collidersAtScreen(Vec2 screenPx, LayerMask mask) const {
    return collidersAt(engine_.renderer().screenToWorld(screenPx), mask);
}

std::vector<Collider2D*> PhysicsWorld::overlapCircle(Vec2 center, float radius,
                                                     LayerMask mask) const {
    std::vector<Collider2D*> out;
    for (Collider2D* c : colliders_)
        if ((queryBit(*c) & mask) != 0)
            if (c->overlapCircle(center, radius))
                out.push_back(c);
    std::sort(out.begin(), out.end(),
              [](Collider2D* a, Collider2D* b) { return a->sequence() < b->sequence(); });
    return out;
}

} // namespace engine
