#pragma once
// Registration of the engine's component types, one function per subsystem, each in its
// own folder ("<folder>/<Folder>Types.cpp"). registerEngineTypes() calls them all.

namespace engine {

void registerEngineTypes();
void registerRenderTypes();
void registerPhysicsTypes();
void registerAnimationTypes();
void registerUiTypes();
void registerAudioTypes();

} // namespace engine
