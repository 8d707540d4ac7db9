/*
 * Filters contacts by tag and passes the hero's collider straight to the enemy's own
 * OnTriggerEnter(), as if its body had been touched.
 */
#include "stage/MeleeReach.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

#include <spdlog/spdlog.h>

namespace {
constexpr const char* kHeroTag = "Player";
}

void MeleeReach::OnTriggerEnter(engine::Collider2D& other) {
    if (other.gameObject().tag != kHeroTag)
        return;
    Enemy* e = enemy.get();
    if (!e) {
        spdlog::error("{}: the field \"enemy\" names no enemy, so nobody fights the hero "
                      "here; set it to the enemy object this reach belongs to",
                      describe());
        return;
    }
    // The direct call needs this test, so that a dead enemy receives no contact from here.
    if (!e->IsDead())
        e->OnTriggerEnter(other);
}
