#pragma once
// The boss's rise: it rises until it meets "centerTopColider", fires a fan of seven shots
// there once (Shoot at 180°, 210°, …, 360°: from the left through straight down to the
// right), hangs for `shootDuration` seconds, then sinks until it meets "centerColider",
// where its trap walk begins (BossTrapState).

#include "actors/IEnemyState.h"

#include <array>

class BossShootState : public IEnemyState {
public:
    static constexpr float kShootDuration = 1.0f; ///< seconds hung at the top after the shots
    /// The fan's angles, in the order they are fired (degrees, counter-clockwise).
    static constexpr std::array<float, 7> kFanAngles{180, 210, 240, 270, 300, 330, 360};

    float shootTimer = 0.0f;              ///< seconds since the shots were fired
    float shootDuration = kShootDuration; ///< pause at the top after the shots
    bool haveShooted = false;             ///< the shots have been fired
    bool stopMove = false;                ///< rising has stopped
    bool downMove = false;                ///< sinking is under way

    /// Every frame while the boss lives: rise until stopped, sink once due, and count the
    /// pause after the shots.
    void Execute() override;
    /// When the state becomes current: keeps the boss.
    void Enter(Enemy& enemy) override;
    /// Nothing.
    void Exit() override;
    /// "centerTopColider" fires the fan; "centerColider" ends the sinking and starts the
    /// trap walk; other contacts nothing.
    void OnTriggerEnter(engine::Collider2D& other) override;
    /// Nothing.
    void OnTriggerExit(engine::Collider2D& other) override;

private:
    Enemy* enemy = nullptr;
};
