#pragma once
// Pictures of the game's content that the drawing tests draw, named once for all of them (the
// tests of one folder are compiled together in a unity build).

namespace enginetest {

/// Two frames of one goblin (same size, different pixels) and a gauge fill that can be filled
/// in part or radially.
inline constexpr const char* kGoblin = "art/enemies/enemy_00_goblin_front_left_0.svg";
inline constexpr const char* kOtherGoblin = "art/enemies/enemy_00_goblin_front_left_1.svg";
inline constexpr const char* kGauge = "art/ui/spell_gauge_fill.svg";

} // namespace enginetest
