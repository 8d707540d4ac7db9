#pragma once
// Registration of the actor component types with the type registry, so that templates and
// scenes can create them and set their fields. Call once at start-up, after the engine's
// types (registering twice does no harm).

void registerActorTypes();
