#pragma once
// The boss's walk: it walks (with a target; without one it stands) towards the left end,
// turns at "leftColider", and on meeting "centerColider" after that starts its rise
// (BossShootState). "rightColider", and "centerColider" before the left end was reached,
// change nothing: a boss walking right in this state passes them.

#include "actors/IEnemyState.h"

class BossRunState : public IEnemyState {
public:
    bool hitLeft = false; ///< the left end has been reached in this run

    /// Every frame while the boss lives: Move() when it has a target.
    void Execute() override;
    /// When the state becomes current: keeps the boss.
    void Enter(Enemy& enemy) override;
    /// Nothing.
    void Exit() override;
    /// The arena markers, as above.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// Nothing.
    void OnTriggerExit(engine::Collider2D& other) override;

private:
    Enemy* enemy = nullptr;
};
