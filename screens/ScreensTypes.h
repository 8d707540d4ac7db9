#pragma once
// Registration of the level map's component types (LevelScript, LevelObjectScript,
// CanvasButtonClickTower) with the type registry, so the map and marker templates can
// create them. Call once at start-up, after the engine's types (again does no harm).

void registerScreensTypes();
