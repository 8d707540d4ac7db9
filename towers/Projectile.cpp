/*
 * Finds the shot's animator when the object wakes and, on a hit, asks for the landing effect that
 * suits the kind of shot.
 */
#include "towers/Projectile.h"

#include "engine/core/GameObject.h"
#include "screens/SceneryEffects.h"

void Projectile::Awake() {
    animator = engine::Handle<engine::Animator>(get<engine::Animator>());
}

void Projectile::landed(engine::Vec2 at) const {
    switch (projectileType) {
    case proType::arrow:
        SceneryEffects::shotLanded(SceneryEffects::Shot::Arrow, at);
        break;
    case proType::cannon:
        SceneryEffects::shotLanded(SceneryEffects::Shot::Cannon, at);
        break;
    // Kinds without an effect of their own, such as fireball, end here.
    default:
        SceneryEffects::shotLanded(SceneryEffects::Shot::Other, at);
        break;
    }
}
