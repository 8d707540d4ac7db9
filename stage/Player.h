#pragma once
// The stage hero: runs, jumps, climbs ladders, swings a hammer and throws a knife; loses
// one life per hit with a short spell of invulnerability, is put back at its starting
// point when it falls below the stage, and ends the stage (scene "end") once its lives are
// gone, when its death animation calls Death().
//
// Steering: the keyboard (axes "Horizontal"/"Vertical", Space jumps, X swings, Z throws)
// and the four touch controls (CanvasControllClick for the directions, CanvasButtonClick
// for jump and attack). Touch and keyboard directions add up.
//
// Flags instead of states: isJumping (from a jump until the collider next starts touching
// something tagged "plataformas"; walking off a ledge keeps it false, so the hero may
// still jump once in the air), isAttacking (from the attack press until the attack
// animation calls enableDisableHammer with a non-zero value), OnLadder (touching
// "escadas": the contact rules work whether the ladder is a trigger or a solid collider;
// the stage's ladders are triggers so the hero passes through them), immortal (for
// immortalTime seconds after a hit) and dead (health <= 0).
//
// Animator contract (content/animations/stage/hero.json): triggers "jump", "attack",
// "idle", "damage", "death", booleans "walk", "deathBool"; a trigger "walk", reset by a
// jump, is used only when the controller has one (one name holds one parameter, and the
// hero's "walk" is the running boolean). The attack animation calls
// enableDisableHammer(0) as the swing starts and enableDisableHammer(1) at its end; the
// death animation calls Death() at its end.

#include "actors/Character.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

class Player : public Character {
public:
    // ---- Set in the template -----------------------------------------------------------
    float climpSpeed = 3.0f; ///< climbing, world units per second per unit of input
    engine::Handle<engine::GameObject> hammer; ///< shown only during a swing
    float immortalTime = 1.5f;                 ///< invulnerability after a hit, scaled seconds
    float jumpForce = 400.0f;                  ///< upward force of a jump (one physics step), N

    // ---- Run time ----------------------------------------------------------------------
    bool immortal = false; ///< the invulnerability after a hit lasts
    int fixedPosL = 0;     ///< direction held on the touch controls: -1 left, 0 none, +1 right
    bool OnLadder = false; ///< touching a ladder ("escadas")
    engine::Handle<engine::SpriteRenderer> spriteRenderer; ///< found at start-up
    engine::Handle<engine::Rigidbody2D> body;              ///< dynamic body, found at start-up
    engine::Vec2 startPos{};                               ///< where a fall puts the hero back

    /// The hero of the scene: the cached one, or (when it is missing or gone) the first
    /// Player of the scene, which is then cached. nullptr when the scene has none.
    static Player* Instance();

    // ---- Character -----------------------------------------------------------------------
    /// health <= 0; whenever it is read true it also sets the animation boolean "deathBool".
    bool IsDead() const override;
    /// Once before the first frame: Character's start-up, the start position, the sprite
    /// and the body; faces right.
    void Start() override;
    using Character::TakeDamage;
    /// One hit: ignored while immortal; else one life off and, if the hero survives, the
    /// "damage" animation, the damage sound and immortalTime seconds of flashing
    /// invulnerability.
    engine::Routine TakeDamage() override;
    /// Called by the death animation at its end: resets the trigger "death" and loads the
    /// scene "end".
    void Death() override;

    // ---- Frame hooks -----------------------------------------------------------------------
    /// Every frame, unless dead: the fall below the stage (y <= -0.2), then the keys.
    void Update() override;
    /// Every physics step, unless dead: running, facing and climbing from the axes.
    void FixedUpdate() override;
    /// After a physics step: "plataformas" ends a jump, "escadas" puts the hero on a ladder.
    void OnCollisionEnter(engine::Collider2D& other) override;
    /// After a physics step: leaving "escadas" takes the hero off the ladder.
    void OnCollisionExit(engine::Collider2D& other) override;
    /// After a physics step: Character's damage and healing rules, and "escadas".
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// After a physics step: leaving "escadas".
    void OnTriggerExit(engine::Collider2D& other) override;

    // ---- Operations ------------------------------------------------------------------------
    /// Jump, swing and knife. `button` 0: the jump control was pressed; 1: the attack
    /// control; anything else reads the keys alone (the per-frame update passes 2).
    void HandleInput(int button);
    /// Running, facing and climbing for one physics step.
    void HandleMovement(float horizontal, float vertical);
    /// HandleMovement(horizontal, 0), for binding to controls.
    void HandleMovementMobile(int horizontal);
    /// Called by the attack animation: 0 shows the hammer on the side the hero faces (the
    /// swing starts); any other value hides it and ends the attack.
    void enableDisableHammer(int value);
    /// The fall below the stage: stopped, death sound, back at startPos, and a hit (which
    /// costs nothing while immortal).
    void DeathHole();
    /// Flashes the sprite (hidden 0.1 s, shown 0.1 s) while immortal; ends shown.
    engine::Routine IndicateImmortal();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        Character::reflect(t);
        t.field("climpSpeed", &Player::climpSpeed)
            .field("hammer", &Player::hammer)
            .field("immortalTime", &Player::immortalTime)
            .field("jumpForce", &Player::jumpForce);
        t.method("Death", &Player::Death);
        t.method("enableDisableHammer", &Player::enableDisableHammer);
        t.method("HandleInput", &Player::HandleInput);
        t.method("HandleMovementMobile", &Player::HandleMovementMobile);
        t.method("DeathHole", &Player::DeathHole);
    }

private:
    /// Resets the trigger "walk" when the controller has one.
    void resetWalkTrigger();
    void ladderContact(engine::Collider2D& other, bool touching);
    engine::Rigidbody2D* rigidbody() const;
};
