#pragma once
// Short-lived effects of the play field, made from their templates under
// templates/scenery/ (each removes itself through SelfDestroyScript): sparks where a shot
// lands, and coins that fly from a killed enemy towards the level's gold label. A template
// that cannot be made is reported once and the game goes on without the effect.

#include "engine/core/Math.h"

namespace SceneryEffects {

/// Templates of the effects.
inline constexpr const char* kHitSparks = "templates/scenery/HitSparks";
inline constexpr const char* kCoins = "templates/scenery/Coins";

/// Sparks at a world point where a shot hit.
void hitSparks(engine::Vec2 at);
/// Coins from a world point (a killed enemy) towards the level gold label of the scene's
/// GameManager (straight up when there is none).
void coins(engine::Vec2 at);

} // namespace SceneryEffects
