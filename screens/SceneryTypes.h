#pragma once
// Registration of the scenery's component types (ObjectAnimated, ObjectAnimatedCD,
// SelfDestroyScript, CanvasFigure) with the type registry, so the menu, the level map, the
// level fields and the effect templates can create them. Call once at start-up, after the
// engine's and the actors' types (again does no harm).

void registerSceneryTypes();
