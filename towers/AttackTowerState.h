#pragma once
// The attack of the cannon and arrow towers (and the base of the lava tower's): the enemies
// inside the range in the order they entered, one of them held as the target until it dies
// or leaves, the picture turned towards it, and one homing projectile from "bulletSpawn"
// every `shootInterval` seconds (80 % of it from upgrade level 2). The flights run on
// GameManager's object, so a shot keeps flying when its tower is sold or upgraded.

#include "actors/IEnemyState.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Enemy;
class Tower;
class Projectile;

class AttackTowerState : public IEnemyState {
public:
    /// Speed of a direct-fire shot, world units per second.
    static constexpr float kProjectileSpeed = 10.0f;
    /// Degrees per radian used to turn a shot along its line.
    static constexpr float kRadToDeg = 57.29578f;

    ::Tower* tower = nullptr;                 ///< the owner
    engine::Handle<engine::GameObject> enemy; ///< the target, or none
    float attackCounter = 0.0f;               ///< seconds to the next shot

    ::Tower* Tower() const { return tower; }
    void setTower(::Tower* t) { tower = t; }
    engine::Handle<engine::GameObject> Enemy() const { return enemy; }
    void setEnemy(engine::Handle<engine::GameObject> e) { enemy = e; }
    float AttackCounter() const { return attackCounter; }
    void setAttackCounter(float c) { attackCounter = c; }
    /// The enemies in range, by arrival.
    const std::vector<engine::Handle<engine::GameObject>>& Enemys() const;

    /// Every frame: counts down, drops a dead or missing target for the earliest living
    /// arrival, then AttackEnemy().
    void Execute() override;
    /// Keeps the owner, takes its Target as the target and lists it.
    void Enter(::Enemy& owner) override;
    /// Nothing: a tower never leaves its attack state.
    void Exit() override {}
    /// An enemy entering the range is listed (unless listed already and alive).
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// An enemy leaving is unlisted; the target leaving is dropped.
    void OnTriggerExit(engine::Collider2D& other) override;

    /// Turns the picture towards the target, and fires when the counter has run out.
    virtual void AttackEnemy();
    /// One projectile at a living target, from "bulletSpawn".
    virtual void Attack();
    /// A projectile from the tower's template at the launch point `bulletSpawn`, aimed at
    /// the target, with its firing sound; upgrade level 1 or more adds 20 % damage.
    virtual Projectile* CreateProjectile(const std::string& bulletSpawn);
    /// The homing flight of a direct-fire projectile (a routine run on GameManager).
    virtual engine::Routine MoveProjectile(Projectile* projectile);

    /// The facing boolean set for a bearing in degrees (0 up, 90 right, clockwise), or
    /// nullptr at exactly 90, 180 or 270 (nothing changes then).
    static const char* facingForBearing(float bearingDegrees);

    /// Starts a flight on GameManager's object (on the tower itself without one).
    void launch(engine::Routine routine);

protected:
    /// The living enemy of a listed object, or nullptr.
    static ::Enemy* enemyOf(const engine::Handle<engine::GameObject>& o);
    /// Whether `o` is the current target.
    bool isTarget(const engine::GameObject& o) const;
    /// Whether there is a target that has an Enemy and is not dead.
    bool hasLivingTarget() const;

    /// The attack clock shared by every attack state: when the counter has run out,
    /// Attack() and the counter set to nextAttackInterval() (the overshoot below 0 is not
    /// carried over). Nothing without a tower.
    void fireWhenDue();
    /// Seconds to the next attack after one: the tower's `shootInterval`, 80 % of it from
    /// upgrade level 2 (the lava tower has its own cuts).
    virtual float nextAttackInterval() const;
    /// A projectile from the tower's template at the launch point `bulletSpawn` (the
    /// tower's own position without it), numbered by GameManager and aimed at the target:
    /// the part of CreateProjectile that every kind of shot shares. nullptr without a
    /// tower, a GameManager, a projectile template or a Projectile on it.
    Projectile* spawnProjectile(const std::string& bulletSpawn) const;

private:
    /// How many times one instance id stands in the list, and the place in the order of
    /// arrival of its first entry (every later entry of it stands further on).
    struct Listing {
        int count = 0;
        std::uint64_t firstPlace = 0;
    };
    /// Appends `o` (may be none) to the list, keeping the id count in step.
    void list(engine::GameObject* o);
    /// Removes every entry of the list for which `drop(entry, instance id)` holds (ids of
    /// entries that were none are -1), keeping the id count in step; gaps go too.
    template <class Pred> void unlistIf(Pred drop);
    /// Removes every entry of the object with instance id `id` from the list: its entries
    /// become gaps, found from the place of its first entry without a walk over the list.
    void unlistId(int id);
    /// Closes the gaps left by unlistId, keeping the order.
    void closeGaps() const;
    /// Keeps, in order, the entries that are no gap and for which `keep(index)` holds.
    template <class Keep> void squeeze(Keep keep) const;

    /// The list, by arrival: an object in range (or none), its instance id (-1 for none;
    /// a destroyed entry's id can no longer be read from its handle) and its place in the
    /// order of arrival, rising. An entry let go by unlistId stays as a gap (id kGap, no
    /// object) until the gaps are half of the list or the list is read, so an enemy
    /// leaving a range of hundreds costs no shifting of the hundreds behind it.
    mutable std::vector<engine::Handle<engine::GameObject>> enemys_;
    mutable std::vector<int> enemyIds_;
    mutable std::vector<std::uint64_t> enemyPlaces_;
    mutable std::size_t gaps_ = 0;
    std::uint64_t nextPlace_ = 0;
    /// Each listed object's instance id with its Listing, so an entering enemy is checked
    /// against the list, and a leaving one found in it, without a walk over it (a range can
    /// hold hundreds).
    std::unordered_map<int, Listing> listedIds_;
};
