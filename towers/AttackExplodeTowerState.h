#pragma once
// The lava tower's attack: the targeting of AttackTowerState, with fireballs. A fireball
// flies straight when the target is less than 3 units to either side of the tower, else
// along an arc (a parabola over the horizontal distance, `launchHeight` shaping its
// height); when its target is gone it flies on at speed 5 to where the target was last
// seen and bursts there. The picture is not turned; upgrades shorten the interval (80 % at
// level 1, 60 % from level 2) and never change the damage.

#include "towers/AttackTowerState.h"

class ProjectileExplode;

class AttackExplodeTowerState : public AttackTowerState {
public:
    /// Half-width of the band in which a fireball flies straight, world units.
    static constexpr float kStraightBand = 3.0f;
    /// Speed of the flight to the last known position, world units per second.
    static constexpr float kLostTargetSpeed = 5.0f;
    /// Horizontal distance at which the flight to the last position ends, world units.
    static constexpr float kArrivalDistance = 0.1f;

    float launchHeight = 2.0f; ///< scales the height of the arc

    /// Horizontal distance of a point from the tower.
    struct Distance {
        float playerX = 0.0f; ///< the tower's world x
        float targetX = 0.0f; ///< the point's x
        float dist = 0.0f;    ///< targetX - playerX
    };

    /// Fires when the counter has run out; the picture is not turned.
    void AttackEnemy() override;
    /// A fireball from "bulletSpawn" with its sound, flying ("PLAY" on). Firing itself is
    /// AttackTowerState::Attack: one shot at a living target, the flight MoveProjectile's.
    Projectile* CreateProjectile(const std::string& bulletSpawn) override;
    engine::Routine MoveProjectile(Projectile* projectile) override;

    Distance getDistance(engine::Vec2 position) const;
    /// The straight step: towards `position` by at most speed x frame time (never past
    /// it); the depth becomes 0.
    static void moveToLocationWithFixedHeigh(Projectile& projectile, engine::Vec2 position,
                                             float speed);
    /// The arc step towards `position` at horizontal speed `speed`; nextX, baseY and
    /// height are results.
    void moveToLocationWithNoFixedHeigh(Projectile& projectile, float playerX, float targetX,
                                        float& nextX, float dist, float& baseY, float& height,
                                        engine::Vec2 position, float speed) const;

protected:
    /// The tower's `shootInterval`: 80 % of it at upgrade level 1, 60 % from level 2.
    float nextAttackInterval() const override;
};
