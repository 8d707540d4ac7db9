#pragma once
// Registration of every component type of the game with the type registry, so that scenes
// and templates can create them: the level flow (GameManager, CountdownController), the
// towers and spells, the actors, the screens and the platform services. Call once at
// start-up, after the engine's types (registering twice does no harm).

void registerGameTypes();
