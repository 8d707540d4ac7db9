#pragma once
// Short-lived effects of the play field, made from their templates under
// templates/scenery/, each removed as soon as its particles are gone (a fixed number of game
// seconds after it was made, at most 3 s; a paused game keeps it): sparks and a puff where a shot
// lands, a ring where a cannon ball or a fireball bursts, a poof of smoke and a rising "+N" where
// an enemy is killed, coins that fly from it towards the level's gold label, a red flash and a "-1"
// where an enemy escapes, and the bomb's flash, smoke, scorch and screen shake. A template that
// cannot be made is reported once and the game goes on without the effect. Every effect is a few
// particles of one emitter (or one text), and only a few of each group live at once (shot
// puffs, kills, coins; the rest of a crowded moment is skipped), so a busy battle stays cheap.

#include "engine/core/Math.h"

namespace SceneryEffects {

/// Templates of the effects.
inline constexpr const char* kHitSparks = "templates/scenery/HitSparks";
inline constexpr const char* kCoins = "templates/scenery/Coins";
inline constexpr const char* kArrowPuff = "templates/scenery/ArrowPuff";
inline constexpr const char* kCannonDust = "templates/scenery/CannonDust";
inline constexpr const char* kSplashRing = "templates/scenery/SplashRing";
inline constexpr const char* kFireRing = "templates/scenery/FireRing";
inline constexpr const char* kDeathPoof = "templates/scenery/DeathPoof";
inline constexpr const char* kGoldPop = "templates/scenery/GoldPop";
inline constexpr const char* kBombFlash = "templates/scenery/BombFlash";
inline constexpr const char* kBombSmoke = "templates/scenery/BombSmoke";
inline constexpr const char* kScorch = "templates/scenery/Scorch";
inline constexpr const char* kEscapeFlash = "templates/scenery/EscapeFlash";
inline constexpr const char* kEscapeMark = "templates/scenery/EscapeMark";
inline constexpr const char* kHitGlint = "templates/scenery/HitGlint";

/// Stored setting that turns the screen shake off (0) or on (1, also when absent).
inline constexpr const char* kScreenShakeKey = "screenShake";

/// Whether the battle's effects are made (on unless turned off). The benchmarks turn them off
/// to time a level frame without them; the glint on a hit enemy follows it too.
void setShown(bool shown);
bool shown();

/// What landed, for the puff it throws.
enum class Shot { Arrow, Cannon, Other };

/// Sparks at a world point where a shot hit.
void hitSparks(engine::Vec2 at);
/// A shot that hit its enemy at `at`: sparks, and splinters for an arrow or a dust burst
/// and a ring on the ground for a cannon ball.
void shotLanded(Shot shot, engine::Vec2 at);
/// A fireball bursting at `at`: a hot ring on the ground under its explosion.
void fireballBurst(engine::Vec2 at);
/// Coins from a world point (a killed enemy) towards the level gold label of the scene's
/// GameManager (straight up when there is none).
void coins(engine::Vec2 at);
/// A killed enemy at `at` that paid `gold`: a poof of smoke and "+gold" rising and fading
/// (no text for a kill that paid nothing).
void kill(engine::Vec2 at, int gold);
/// An enemy escaping at `at` (the exit): a red flash and "-1" rising and fading.
void escape(engine::Vec2 at);
/// The bomb's blast at `at` with a circle of `radius` world units: a flash as wide as the
/// circle, smoke, a scorch mark that fades over a few seconds, and a light screen shake.
void bombBlast(engine::Vec2 at, float radius);
/// Shakes the camera lightly, unless the player turned the shake off (kScreenShakeKey 0).
/// Returns whether a shake runs.
bool shakeScreen(float amplitude, float seconds);

} // namespace SceneryEffects
