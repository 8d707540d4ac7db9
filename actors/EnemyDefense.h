#pragma once
// A road enemy of the tower-defence levels. Created by the wave spawner (hidden, at its
// road's spawn point, with Id, road, reward, health and first walking direction set), it
// registers with GameManager, finds its road's waypoints and exit, grows a health bar and
// walks the road in its only state, WalkWaypointState, until it is killed (counted, paid,
// removed) or reaches the exit (counted as escaped, removed).
//
// Road layout in the level object: a child "Road<n>" (or "BossRoad" for bosses) with, at
// any depth, the waypoints tagged "WayPoint" (each with a WayPoint and a trigger collider),
// in road order = hierarchy order, and the exit tagged "Finish" (with a trigger collider).
// Waypoints are matched by object name, so names must differ within a road.

#include "actors/AnimationWalkPosition.h"
#include "actors/Enemy.h"
#include "actors/HealthSystem.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"

#include <memory>
#include <string>
#include <vector>

class EnemyDefense : public Enemy {
public:
    // ---- Fields, set by the spawner, the template or while walking -------------------------
    int rewardAmt = 0;                                         ///< gold paid for a kill (spawner)
    engine::Handle<engine::GameObject> exitPoint;              ///< the road's exit (start-up)
    std::vector<engine::Handle<engine::GameObject>> wayPoints; ///< in road order (start-up)
    float navigationUpdate = 0.0f; ///< least seconds gathered before the enemy moves
    int target = 0;                ///< index into wayPoints of the waypoint walked to
    engine::Handle<engine::GameObject> curentTargetWaypoint; ///< waypoint (or exit) walked to
    float navigationTime = 0.0f;                ///< seconds gathered since the last move
    float pfHealthBarScale = 0.1f;              ///< uniform scale of the health bar
    float pfHealthBarPositionY = 1.0f;          ///< height of the bar above the origin, local units
    engine::TemplateRef pfHealthBar;            ///< the bar: a HealthBar with a child "Bar"
    int currentRoad = 999;                      ///< number of the road walked (spawner)
    int scoreToKill = 0;                        ///< score added to the level score for a kill
    std::unique_ptr<HealthSystem> healthSystem; ///< made at start-up from `health`
    /// Direction now walked (spawner, then every waypoint reached).
    AnimationWalkPosition currentAnimationWalkPosition = AnimationWalkPosition::FRONT_LEFT;
    /// Direction whose animation boolean is now on.
    AnimationWalkPosition oldAnimationWalkPosition = AnimationWalkPosition::FRONT_LEFT;
    float initialMovementSpeed = 1.0f; ///< unslowed speed; the slow tower restores from it

    EnemyDefense();
    ~EnemyDefense() override;

    /// Enemy's start-up, then: register with GameManager, find the road, its waypoints and
    /// exit, make the health record and the health bar, and start walking.
    void Start() override;
    /// One walking step, every frame while alive: the walking booleans follow the
    /// direction, the sprite is shown, and the enemy moves towards the current target once
    /// more than `navigationUpdate` seconds have gathered.
    void Move() override;
    /// On to the next waypoint, or to the exit after the last one.
    void updateTarget();
    using Enemy::TakeDamage;
    /// Damage from projectiles, explosions, poison and the bomb: health that would reach 0
    /// kills, anything less lowers health and the bar and flashes the sprite. Nothing once
    /// dead or escaped.
    void TakeDamage(float hitPoints) override;
    /// Kill bookkeeping, once: counted, collider off, scored, paid, unregistered (and so
    /// destroyed at the end of the frame). Nothing for an enemy that has escaped.
    void Death() override;
    /// Escape bookkeeping, for the exit rule of the walking state: collider off, counted and
    /// unregistered, once. Nothing for a killed enemy.
    void Escape();

    /// "BossRoad" for a boss, else "Road" + `currentRoad`.
    std::string roadName() const;
    /// The enemy was killed or escaped and only waits for its object to go.
    bool removed() const { return removed_; }
    /// The white glint of a hit shows now (the first moment of the damage flash).
    bool glintShown() const;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        Enemy::reflect(t);
        t.field("rewardAmt", &EnemyDefense::rewardAmt)
            .field("navigationUpdate", &EnemyDefense::navigationUpdate)
            .field("target", &EnemyDefense::target)
            .field("pfHealthBarScale", &EnemyDefense::pfHealthBarScale)
            .field("pfHealthBarPositionY", &EnemyDefense::pfHealthBarPositionY)
            .field("pfHealthBar", &EnemyDefense::pfHealthBar)
            .field("currentRoad", &EnemyDefense::currentRoad)
            .field("scoreToKill", &EnemyDefense::scoreToKill)
            .field("currentAnimationWalkPosition", &EnemyDefense::currentAnimationWalkPosition)
            .field("initialMovementSpeed", &EnemyDefense::initialMovementSpeed);
    }

private:
    void makeHealthBar();
    void showSprite();
    /// Lower on the field draws in front: the sprite's order follows the height.
    void keepDepthOrder();
    /// The white start of a hit's flash: the glint over the body for a moment (made once,
    /// then shown again for every hit), while the sprite takes the red of the damage flash.
    void glint();
    engine::Routine glintRoutine();

    bool removed_ = false;
    engine::Handle<engine::GameObject> glint_; ///< the child "HitGlint", made at the first hit
    bool glinting_ = false;                    ///< the glint's routine runs
    bool glintMissing_ = false;                ///< its template could not be made
    double glintEnds_ = 0.0;                   ///< scaled game time at which the glint goes
};
