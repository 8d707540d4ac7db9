#pragma once
// 2D physics on Box2D. Owned by the Engine (Engine::current().physics()); colliders and
// rigidbodies join it while they are enabled and their objects active.
//
// One fixed step (PhysicsWorld::step, called by the frame loop right after FixedUpdate):
//   1. bodies follow their transforms: kinematic velocities move their transforms, every
//      body whose object moved is put there, dynamic bodies take the velocity, gravity
//      scale and forces the game set, collider field changes are applied
//   2. trigger contacts are tested where everything stands now (TriggerContacts: every pair
//      with a trigger on one side, whatever moves it; Box2D never sees them)
//   3. Box2D steps (gravity (0, -9.81) world units per second squared by default); it
//      finds the contacts between solid colliders
//   4. dynamic bodies write their position and rotation to their transforms and their
//      velocity into Rigidbody2D::velocity
//   5. the contacts that began or ended are delivered, trigger contacts first, each kind in
//      the order it was found (the side of the older collider first), to every live
//      component of both objects (switched-off ones too, so they can switch themselves back
//      on; none to an object that is not active): OnTriggerEnter/Exit when either collider
//      is a trigger, else OnCollisionEnter/Exit; the argument is the other collider.
//
// A collider that leaves the world (switched off, its object deactivated or destroyed)
// ends its contacts at once: both sides receive the exit while both colliders still exist
// (a side whose object is no longer active receives none). An exit always follows exactly
// one enter to the same side. Handlers may switch off, deactivate or destroy anything,
// including the other object; nothing is delivered to a collider or object that is gone.
//
// Queries (collidersAt, overlapCircle) look at the colliders where their transforms are
// now, not where the last step left them, so a tap hits what is drawn.

#include "engine/core/Math.h"
#include "engine/physics/CollisionLayers.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class b2World;
class b2Body;
struct b2Filter;

namespace engine {

class Engine;
class GameObject;
class Collider2D;
class Rigidbody2D;
struct ColliderShape;
class TriggerContacts;
struct TriggerFilter;
struct TriggerEvent;

class PhysicsWorld {
public:
    /// A gap in a collider's contact list, or no contact found.
    static constexpr std::uint32_t kNoContact = ~std::uint32_t{0};

    /// Resource path of the game's layer table, read when the world is made.
    static constexpr const char* kLayerFile = "physics/layers.json";

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step of `dt` scaled seconds (see the order above).
    void step(float dt);

    // ---- Queries -----------------------------------------------------------------------
    /// Every collider in the world containing the world point, nearest first: smaller
    /// world z first; at equal z the one whose object's SpriteRenderer draws on top
    /// (higher sorting layer, then order); then the later created. This is the game's "ray
    /// cast at the pointer".
    std::vector<Collider2D*> collidersAt(Vec2 worldPoint, LayerMask layers = kAllLayers) const;
    /// collidersAt for a logical screen point (pixels, origin top-left, y down) through the
    /// renderer's camera.
    std::vector<Collider2D*> collidersAtScreen(Vec2 screenPx, LayerMask layers = kAllLayers) const;
    /// Every collider on the given layers that overlaps the circle, in creation order
    /// ("every enemy in the blast": overlapCircle(p, r, layerMask({"Enemy"}))).
    std::vector<Collider2D*> overlapCircle(Vec2 center, float radius,
                                           LayerMask layers = kAllLayers) const;

    // ---- Collision layers --------------------------------------------------------------
    const CollisionLayers& layers() const { return layers_; }
    LayerMask layerMask(std::initializer_list<std::string_view> names) const {
        return layers_.mask(names);
    }
    /// Replaces the table; every collider is filtered again (contacts that no longer
    /// matter end at the next step, with their exits).
    void setLayers(CollisionLayers table);
    /// Reads a layer table from a resource. A missing or broken file is reported with its
    /// path and reason and the current table is kept; returns whether it was read.
    bool loadLayers(const std::string& resourcePath);

    // ---- World -------------------------------------------------------------------------
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    std::size_t colliderCount() const { return colliders_.size(); }
    /// Contacts kept now, trigger and solid (pairs whose bounding boxes overlap and whose
    /// layers meet).
    int contactCount() const;
    /// Contact begins and ends handled so far (each pair once, whichever side hears it),
    /// for benchmarks.
    long long contactEvents() const { return contactEvents_; }

private:
    friend class Collider2D;
    friend class Rigidbody2D;
    class Listener;

    struct Event {
        Collider2D* a = nullptr; ///< nullptr once scrubbed (a collider left meanwhile)
        Collider2D* b = nullptr;
        bool begin = false;
    };

    // Called by the components.
    /// How the contacts of a removed fixture end.
    enum class Exits {
        Now,      ///< exits delivered at once (switched off, deactivated, destroyed)
        Deferred, ///< with the contacts of the coming step (rebuilt during a step)
        Silent,   ///< none: from a destructor, where no handler may run
    };

    void join(Collider2D& c);
    /// `quiet` from destructors: the contacts are dropped without exits.
    void leave(Collider2D& c, bool quiet);
    void join(Rigidbody2D& rb);
    void leave(Rigidbody2D& rb, bool quiet);

    void syncBody(Rigidbody2D& rb, float dt);
    void syncCollider(Collider2D& c);
    void buildFixture(Collider2D& c, const ColliderShape& local);
    /// Takes the fixture out of Box2D; its contacts end as `exits` says.
    void removeFixture(Collider2D& c, Exits exits);
    /// Only the Box2D part: no contact ends, no handler runs.
    void dropFixture(Collider2D& c);
    void endContactsNow(Collider2D& c);

    // The kept contacts: one record per pair, shared by both sides, each side listing its
    // records in Collider2D::touching_ and the pair found through one index instead of a
    // walk of a list: a tower range keeps hundreds, and an enemy that dies ends its contact
    // with every range it stands in.
    /// A kept contact of two colliders.
    struct Contact {
        Collider2D* a = nullptr; ///< nullptr while the record is free
        Collider2D* b = nullptr;
        std::uint32_t slotA = 0; ///< where it stands in a's touching_
        std::uint32_t slotB = 0; ///< where it stands in b's touching_
        bool trigger = false;
        bool enteredA = false; ///< a received the enter (and not yet the exit)
        bool enteredB = false;
    };
    /// Whether `self` received the enter of its contact with `other`.
    bool entered(const Collider2D& self, const Collider2D& other) const;
    /// The record of the contact of `x` and `y` (either way round), or kNoContact.
    std::uint32_t findContact(const Collider2D* x, const Collider2D* y) const;
    /// A new contact listed last on both sides; kNoContact if they are in contact already.
    std::uint32_t addContact(Collider2D& a, Collider2D& b, bool trigger);
    /// Forgets the contact on both sides, without exits.
    void removeContact(std::uint32_t id);
    /// removeContact for a record already out of the index.
    void forgetContact(std::uint32_t id);
    /// Forgets every contact of `self` on both sides, without exits.
    void removeContacts(Collider2D& self);
    /// Takes the record out of `self`'s list (a gap unless it is the last).
    void unlist(Collider2D& self, std::uint32_t slot);
    /// Closes the gaps of ended contacts once they are many.
    void compactTouches(Collider2D& self);
    static std::uint32_t pairHash(const Collider2D* x, const Collider2D* y);
    /// The index slot holding the pair's record, or the free slot that ends its walk (the
    /// index must have slots).
    std::size_t findSlot(const Collider2D* x, const Collider2D* y, std::uint32_t hash) const;
    void indexErase(std::uint32_t id);
    void indexEraseAt(std::size_t slot);
    void growIndex();
    void deliver();
    void send(Collider2D& self, Collider2D& other, bool trigger, bool enter);
    void scrub(const Collider2D& c);
    void markColliders(GameObject& root);
    int layerIndex(Collider2D& c);
    /// The layer bit queries filter a collider by (an unknown layer counts as Default).
    LayerMask queryBit(const Collider2D& c) const;
    b2Filter filterFor(Collider2D& c);
    /// Colliders of one body (one Rigidbody2D, or one object without any) never meet.
    static const void* contactGroup(const Collider2D& c);
    TriggerFilter contactFilter(Collider2D& c);

    Engine& engine_;
    CollisionLayers layers_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<TriggerContacts> triggers_; ///< every contact that involves a trigger
    std::vector<Collider2D*> colliders_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Event> events_;
    std::vector<TriggerEvent> triggerEvents_; ///< the trigger contacts' part of one step
    std::vector<std::string> reportedLayers_; ///< unknown layer names already reported
    std::vector<Contact> contacts_;
    std::vector<std::uint32_t> freeContacts_; ///< records free for reuse
    /// One slot of the index: a record and its pair's hash.
    struct IndexSlot {
        std::uint32_t contact = kNoContact; ///< kNoContact where empty
        std::uint32_t hash = 0;
    };
    /// The records by pair: open addressing (linear probing, at most half full).
    std::vector<IndexSlot> index_;
    std::size_t indexed_ = 0;
    int silence_ = 0;       ///< >0 while the world itself removes fixtures: no Box2D events
    bool stepping_ = false; ///< a handler calling step() again is ignored
    long long contactEvents_ = 0;
};

} // namespace engine
