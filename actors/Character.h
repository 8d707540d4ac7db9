#pragma once
// The actor base of both game modes: identity, health, facing, speed, the tags that hurt
// it, a thrown-object launcher, and the animation controller and sound set of its object.
// Road enemies, towers and the bomb derive from it through Enemy; the stage hero derives
// from it directly.
//
// Damage by touch: when a collider whose tag is listed in `damageSources` enters one of the
// actor's triggers, the actor's TakeDamage() routine starts, unless that collider belongs
// to another actor that is already dead. A collider tagged "heart" that is not a damage
// source heals 1 point, without limit.

#include "actors/PlayAudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
}

class Character : public engine::Component {
public:
    // ---- Set in the template -----------------------------------------------------------
    int Id = 0; ///< identity among its kind; written at run time for road enemies and towers
    engine::Handle<engine::GameObject> knifePos; ///< child from which thrown objects start
    float movementSpeed = 1.0f;                  ///< world units per second
    bool facingRight = true;                     ///< facing the positive x direction
    engine::TemplateRef thrownObject;            ///< what attack() and Shoot() create
    float health = 1.0f;                         ///< hit points
    std::vector<std::string> damageSources;      ///< tags of colliders whose touch hurts

    // ---- Run time ----------------------------------------------------------------------
    bool isAttacking = false;  ///< while true Enemy's movement operations do nothing
    bool TakingDamage = false; ///< while true Enemy does not run its state
    bool isJumping = false;    ///< the stage hero's jump
    /// The animation controller of the object, taken at start-up; may be empty.
    engine::Handle<engine::Animator> animator;
    /// The sound set of the object, taken at start-up; may be empty.
    engine::Handle<PlayAudioPlayer> MySound;

    // ---- Operations ----------------------------------------------------------------------
    virtual bool IsDead() const = 0;
    /// Start-up, once before the first frame: takes the animation controller and the sound
    /// set of the object. Subclasses call it first.
    void Start() override;
    /// The damage routine started by a touch of a damage source.
    virtual engine::Routine TakeDamage() = 0;
    /// Damage by an amount of hit points; does nothing here.
    virtual void TakeDamage(float hitPoints);
    virtual void Death() = 0;
    /// Throws one thrown object from `knifePos`, towards the facing direction. `value` is
    /// not used here.
    virtual void attack(int value);
    /// Throws one thrown object from `knifePos`, rotated by `angle` degrees (CCW).
    virtual void Shoot(float angle);
    /// The damage and healing rules above, for the collider's object (touchedBy).
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// The damage and healing rules for a touch by `other`, the object of the collider that
    /// entered one of the actor's triggers.
    void touchedBy(engine::GameObject& other);
    /// Does nothing here.
    void OnTriggerExit(engine::Collider2D& other) override;
    /// Does nothing here.
    void OnCollisionEnter(engine::Collider2D& other) override;

    /// Turns the actor around: toggles `facingRight` and mirrors the object, whose scale
    /// becomes (-x, 1, 1).
    void ChangeDirection();

    // ---- Animation parameters, by name (nothing happens without an animator) -------------
    void setAnimatorBool(std::string_view name, bool value);
    void setAnimatorTrigger(std::string_view name);
    void resetAnimatorTrigger(std::string_view name);

    /// Tints the object's sprite with the damage colour for a moment (scaled time, so a
    /// paused game holds the flash); a new hit while it shows starts it again.
    void flashDamage();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("Id", &Character::Id)
            .field("knifePos", &Character::knifePos)
            .field("movementSpeed", &Character::movementSpeed)
            .field("facingRight", &Character::facingRight)
            .field("thrownObject", &Character::thrownObject)
            .field("health", &Character::health)
            .field("damageSources", &Character::damageSources);
        t.method("attack", &Character::attack);
    }

private:
    void launch(float angleDegrees);
    engine::Routine flashRoutine();

    bool flashing_ = false;        ///< a damage flash shows now
    double flashEnds_ = 0.0;       ///< scaled game time at which it ends, seconds
    engine::Color flashRestore_{}; ///< the sprite's colour before the flash
};
