#pragma once
// Registers the component types of services/ (SoundManager, SocialManager, AdmobManager)
// with the engine's type registry, so that scenes can hold them. Call once at start-up,
// before the first scene is loaded; calling again does nothing.

void registerServicesTypes();
