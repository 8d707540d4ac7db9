#include "towers/Projectile.h"

#include "engine/core/GameObject.h"

void Projectile::Awake() {
    animator = engine::Handle<engine::Animator>(get<engine::Animator>());
}
