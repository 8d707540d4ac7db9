#pragma once
// Starting a level of the main scene from outside the level map: what `gatehold --level N`
// and the balance bot do instead of a player's tap on the map marker.

namespace engine {
class Engine;
}

/// Levels of the first world that can be started (0 .. kStartableLevels - 1).
inline constexpr int kStartableLevels = 15;

/// Starts `level` the way a player reaches it: "Play" on the main menu opens the level list
/// (ChangePanel(1)), then the marker tap shows the loading panel, clicks, remembers the world
/// and level, hides the list and builds the level (initLevel). The tutorial question is
/// skipped for this start only: the player's stored "skipTutorial" answer is put back right
/// after the level has read it. The level starts even when the save still has it locked.
/// Call it after the scene's first frame, once every Start has run. False (with the reason
/// logged) when the scene has no GameManager or the save has no such level.
bool startLevelFromMap(engine::Engine& engine, int level);
