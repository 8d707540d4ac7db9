#pragma once
// The lava tower's fireball (tag "ProjectileExplode"): a circle trigger on layer
// "Projectile" that is both its contact area in flight and its blast circle, and an
// animator with "PLAY" (flying) and "EXPLODE" (burst). The enemies it touches enter
// `ListEnemiesInRange` through their contact rules; the explosion animation calls
// makeDamage() at the blast and destroyProjectileExplode() at its end.

#include "actors/EnemyDefense.h"
#include "engine/core/Handle.h"
#include "towers/Projectile.h"

#include <map>

class ProjectileExplode : public Projectile {
public:
    /// Enemies touching the circle, by the instance id of their object.
    std::map<int, engine::Handle<EnemyDefense>> ListEnemiesInRange;
    bool mainTargetisDead = false; ///< the target is lost: any enemy touched bursts it

    bool MainTargetisDead() const { return mainTargetisDead; }
    void setMainTargetisDead(bool dead) { mainTargetisDead = dead; }

    ProjectileExplode() { projectileType = proType::fireball; }

    /// The burst: "EXPLODE" triggered, "PLAY" off, the circle's radius doubled and the
    /// scale back to 1. The flight's own burst also ends its validity (`endFlight`); a
    /// burst on contact with an enemy does not. The first burst lays a hot ring on the
    /// ground under the explosion.
    void burst(bool endFlight);
    /// The blast: every enemy in the circle (copied first) that still exists takes
    /// `attackStrength`.
    void makeDamage();
    /// Removes the fireball.
    void destroyProjectileExplode();

    /// The fireball has burst (its ring was shown).
    bool hasBurst() const { return burstShown_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        Projectile::reflect(t);
        t.field("mainTargetisDead", &ProjectileExplode::mainTargetisDead);
        t.method("makeDamage", &ProjectileExplode::makeDamage)
            .method("destroyProjectileExplode", &ProjectileExplode::destroyProjectileExplode);
    }

private:
    bool burstShown_ = false;
};
