#pragma once
// Registers the side-scrolling stage's component types (and the actors' ones they build
// on) with the engine's type registry, so the stage's scenes and templates can name them.
// Called by the application at start-up and by the stage's tests; a second call does
// nothing.

void registerStageTypes();
