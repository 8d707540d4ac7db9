/*
 * Carries out the lava tower's attack: the wait between shots, the making of a fireball, and the
 * coroutine that flies it. Firing itself is inherited: fireWhenDue takes the wait from
 * nextAttackInterval, and the base's Attack hands what CreateProjectile returns to MoveProjectile.
 * fireballFlight then moves the fireball one step a frame, straight or along an arc, and bursts it
 * once the target is lost. It works on handles and copies, because tower, target and fireball may
 * each vanish between two frames.
 */
#include "towers/AttackExplodeTowerState.h"

#include "actors/Enemy.h"
#include "engine/animation/Animator.h"
#include "engine/core/Time.h"
#include "services/SoundManager.h"
#include "towers/AnimationProjectile.h"
#include "towers/ProjectileExplode.h"
#include "towers/Tower.h"
#include "towers/TowerUpgrades.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr const char* kBulletSpawn = "bulletSpawn";
/// Below this horizontal distance an arc has no width; the step goes straight instead.
constexpr float kFlatArc = 1e-4f;

// Lands exactly on `to` once it is within maxStep, so x never overshoots: with maxStep 3 on the
// way to 10, 2 becomes 5 and 8 becomes 10.
float stepTowards(float from, float to, float maxStep) {
    const float d = to - from;
    if (std::fabs(d) <= maxStep)
        return to;
    return from + (d > 0.0f ? maxStep : -maxStep);
}

/// Where the arc starts this step: the tower's x and the height of its launch point. Read
/// from the tower while it stands; after it is sold or upgraded the last values hold.
struct ArcBase {
    float playerX = 0.0f;
    float spawnY = 0.0f;
};

void readArcBase(const engine::Handle<Tower>& tower, ArcBase& base) {
    if (const Tower* t = tower.get()) {
        base.playerX = t->transform().position().x;
        const engine::GameObject* spawn = t->gameObject().find(kBulletSpawn);
        base.spawnY = spawn ? spawn->transform.position().y : t->transform().position().y;
    }
}

void arcStep(Projectile& p, const ArcBase& base, float launchHeight, engine::Vec2 target,
             float speed, float& nextX, float& baseY, float& height) {
    const float dist = target.x - base.playerX;
    engine::Transform& tr = p.transform();
    const engine::Vec3 at = tr.position();
    // Also keeps the divisions by dist below from dividing by zero when the target is right above
    // or below the tower.
    if (std::fabs(dist) < kFlatArc) {
        AttackExplodeTowerState::moveToLocationWithFixedHeigh(p, target, speed);
        nextX = tr.position().x;
        baseY = tr.position().y;
        height = 0.0f;
        return;
    }
    nextX = stepTowards(at.x, target.x, speed * engine::Time::deltaTime());
    // t is the share of the way covered, and baseY the height at that share of the straight line
    // from launch point to target. dist keeps its sign, so the left side works alike: at -5 of
    // -10, t is 0.5.
    const float t = std::clamp((nextX - base.playerX) / dist, 0.0f, 1.0f);
    baseY = base.spawnY + (target.y - base.spawnY) * t;
    // A parabola that is zero at the tower's x and at the target's, and peaks halfway at 1.25 x
    // launchHeight. With the tower at 0, the target at 10, launchHeight 2 and nextX 5: (-5 * (2 *
    // 5)) / (-2 * 10) = -50 / -20 = 2.5.
    height =
        ((nextX - target.x) * (launchHeight * (nextX - base.playerX))) / ((dist * -0.2f) * dist);
    tr.setPosition(engine::Vec3{nextX, baseY + height, at.z});
}

engine::Routine fireballFlight(engine::Handle<ProjectileExplode> fireball,
                               engine::Handle<Tower> tower,
                               engine::Handle<engine::GameObject> target, float launchHeight) {
    ArcBase base;
    readArcBase(tower, base);
    engine::Vec2 last = target.exists() ? target->transform.position().xy() : engine::Vec2{};
    const float launchDist = last.x - base.playerX;
    // Chosen once at launch and kept for the whole flight, even if the target later crosses the
    // edge of the band. A distance of exactly 3 already gives an arc.
    const bool straight = launchDist > -AttackExplodeTowerState::kStraightBand &&
                          launchDist < AttackExplodeTowerState::kStraightBand;
    float nextX = 0.0f, baseY = 0.0f, height = 0.0f;
    // Chase the target while both exist (also after a burst on it: the burst follows it).
    while (fireball.exists() && target.exists()) {
        last = target->transform.position().xy();
        if (straight) {
            AttackExplodeTowerState::moveToLocationWithFixedHeigh(*fireball, last,
                                                                  fireball->attackSpeed);
        } else {
            readArcBase(tower, base);
            arcStep(*fireball, base, launchHeight, last, fireball->attackSpeed, nextX, baseY,
                    height);
        }
        co_await engine::NextFrame{};
    }
    if (!fireball.exists())
        co_return;
    // The target is lost: on to where it was last seen.
    float d = fireball->transform().position().x - last.x;
    fireball->mainTargetisDead = true;
    // Only the horizontal distance counts. The loop also ends when the tower is gone, and the
    // fireball then bursts where it is.
    while (std::fabs(d) > AttackExplodeTowerState::kArrivalDistance && fireball.exists() &&
           tower.exists()) {
        if (straight) {
            AttackExplodeTowerState::moveToLocationWithFixedHeigh(
                *fireball, last, AttackExplodeTowerState::kLostTargetSpeed);
        } else {
            readArcBase(tower, base);
            arcStep(*fireball, base, launchHeight, last, AttackExplodeTowerState::kLostTargetSpeed,
                    nextX, baseY, height);
        }
        // Measured before the wait, while the fireball is known to exist; after the wait the loop
        // condition checks it again.
        d = fireball->transform().position().x - last.x;
        co_await engine::NextFrame{};
    }
    if (ProjectileExplode* f = fireball.get())
        f->burst(true);
}
} // namespace

void AttackExplodeTowerState::AttackEnemy() {
    fireWhenDue(); // the lava tower's picture is not turned
}

float AttackExplodeTowerState::nextAttackInterval() const {
    float interval = tower->shootInterval;
    for (int level : towerUpgradeLevels(tower->internalId)) {
        // Each level in the list cuts what the earlier ones left, so cuts compound. A cut of 20
        // takes 2.0 to 2.0 + (2.0 / -100) * 20 = 1.6.
        if (level == 1)
            interval = interval + (interval / -100.0f) * TowerUpgradeRules::kLavaLevel1IntervalCut;
        else if (level >= 2)
            interval = interval + (interval / -100.0f) * TowerUpgradeRules::kLavaLevel2IntervalCut;
    }
    return interval;
}

Projectile* AttackExplodeTowerState::CreateProjectile(const std::string& bulletSpawn) {
    Projectile* p = spawnProjectile(bulletSpawn);
    if (!p)
        return nullptr;
    if (p->projectileType == proType::fireball)
        if (SoundManager* sound = SoundManager::Instance())
            sound->PlaySfx(sound->Fireball());
    if (!p->animator.exists())
        p->animator = engine::Handle<engine::Animator>(p->gameObject().get<engine::Animator>());
    if (engine::Animator* a = p->animator.get())
        a->setBool(animationProjectileName(AnimationProjectile::PLAY), true);
    return p;
}

// The coroutine gets its own copies of the target handle and launchHeight, so a new target chosen
// by the state does not redirect a fireball already in the air.
engine::Routine AttackExplodeTowerState::MoveProjectile(Projectile* projectile) {
    return fireballFlight(
        engine::Handle<ProjectileExplode>(dynamic_cast<ProjectileExplode*>(projectile)),
        engine::Handle<::Tower>(tower), enemy, launchHeight);
}

AttackExplodeTowerState::Distance
AttackExplodeTowerState::getDistance(engine::Vec2 position) const {
    Distance d;
    d.playerX = tower ? tower->transform().position().x : 0.0f;
    d.targetX = position.x;
    d.dist = d.targetX - d.playerX;
    return d;
}

void AttackExplodeTowerState::moveToLocationWithFixedHeigh(Projectile& projectile,
                                                           engine::Vec2 position, float speed) {
    engine::Transform& tr = projectile.transform();
    const engine::Vec2 next =
        engine::Vec2::moveTowards(tr.position().xy(), position, speed * engine::Time::deltaTime());
    tr.setPosition(engine::Vec3{next, 0.0f});
}

void AttackExplodeTowerState::moveToLocationWithNoFixedHeigh(Projectile& projectile, float playerX,
                                                             float /*targetX*/, float& nextX,
                                                             float /*dist*/, float& baseY,
                                                             float& height, engine::Vec2 position,
                                                             float speed) const {
    ArcBase base;
    base.playerX = playerX;
    readArcBase(engine::Handle<::Tower>(tower), base);
    // readArcBase may have put the tower's own x here; the caller's playerX is restored so that
    // the arc is measured from it.
    base.playerX = playerX;
    arcStep(projectile, base, launchHeight, position, speed, nextX, baseY, height);
}
