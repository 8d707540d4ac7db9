/*
 * Links trigger contacts to an enemy's Target: entry stores a handle to the touched object and
 * exit clears it, both after the same tag test.
 */
#include "stage/EnemySight.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

#include <spdlog/spdlog.h>

namespace {
constexpr const char* kHeroTag = "Player";
}

void EnemySight::OnTriggerEnter(engine::Collider2D& other) {
    if (other.gameObject().tag != kHeroTag)
        return;
    Enemy* e = enemy.get();
    if (!e) {
        spdlog::error("{}: the field \"enemy\" names no enemy, so the hero is seen by "
                      "nobody; set it to the enemy object this sight belongs to",
                      describe());
        return;
    }
    e->Target = engine::Handle<engine::GameObject>(&other.gameObject());
}

void EnemySight::OnTriggerExit(engine::Collider2D& other) {
    if (other.gameObject().tag != kHeroTag)
        return;
    // An empty handle is passed over quietly here, while entry logs it.
    if (Enemy* e = enemy.get())
        e->Target.reset();
}
