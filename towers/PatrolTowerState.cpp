/*
 * Holds a tower until a first enemy arrives, then hands it over: the enemy becomes the tower's
 * Target and the tower's type picks the next state. If attackStateFor gives none, this state stays
 * in force and just keeps the enemy.
 */
#include "towers/PatrolTowerState.h"

#include "actors/Enemy.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "towers/Tower.h"

namespace {
constexpr const char* kEnemyTag = "Enemy";
}

void PatrolTowerState::Enter(Enemy& owner) {
    tower = dynamic_cast<Tower*>(&owner);
}

void PatrolTowerState::OnTriggerEnter(engine::Collider2D& other) {
    if (other.gameObject().tag != kEnemyTag || !tower)
        return;
    // A held enemy that is dead or gone does not block the next arrival.
    if (enemy.exists() && !enemy->IsDead())
        return;
    enemy = engine::Handle<Enemy>(other.gameObject().get<Enemy>());
    tower->Target = engine::Handle<engine::GameObject>(&other.gameObject());
    if (auto next = Tower::attackStateFor(tower->towerType))
        tower->ChangeState(std::move(next)); // this state is kept alive until we return
}

void PatrolTowerState::OnTriggerExit(engine::Collider2D& other) {
    if (other.gameObject().tag != kEnemyTag)
        return;
    const Enemy* leaving = other.gameObject().get<Enemy>();
    // Matched by Id, so another enemy leaving changes nothing.
    if (enemy.exists() && leaving && leaving->Id == enemy->Id)
        enemy.reset();
}
