#pragma once
// A tower shot (tag "Projectile", trigger collider on layer "Projectile"). It flies at its
// target in a routine run on GameManager's object (AttackTowerState::MoveProjectile); the
// hit belongs to the enemy: a valid shot touching the enemy it was fired at deals
// `attackStrength` and is destroyed. Shots pass through every other enemy.

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "towers/proType.h"

class Projectile : public engine::Component {
public:
    float attackStrength = 1.0f;               ///< damage of a hit (raised when fired)
    proType projectileType = proType::cannon;  ///< chooses the firing sound
    double idProjectile = 0;                   ///< running number, from GameManager
    bool isValid = true;                       ///< false once the flight is over
    float attackSpeed = 10.0f;                 ///< flight speed of a fireball, units per second
    engine::Handle<engine::Animator> animator; ///< taken when created; may be empty
    int idEnemy = 0;                           ///< Id of the enemy it was fired at
    int idTower = 0;                           ///< Id of the tower that fired it

    float AttackStrength() const { return attackStrength; }
    void setAttackStrength(float s) { attackStrength = s; }
    proType ProjectileType() const { return projectileType; }
    float AttackSpeed() const { return attackSpeed; }
    void setAttackSpeed(float s) { attackSpeed = s; }

    /// Takes the animation controller of the object.
    void Awake() override;
    /// The shot hit its enemy at `at` (the enemy's contact rule, just before it removes the
    /// shot): sparks, and splinters for an arrow or dust and a ground ring for a cannon ball.
    void landed(engine::Vec2 at) const;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("attackStrength", &Projectile::attackStrength)
            .field("projectileType", &Projectile::projectileType)
            .field("idProjectile", &Projectile::idProjectile)
            .field("isValid", &Projectile::isValid)
            .field("attackSpeed", &Projectile::attackSpeed)
            .field("idEnemy", &Projectile::idEnemy)
            .field("idTower", &Projectile::idTower);
    }
};
