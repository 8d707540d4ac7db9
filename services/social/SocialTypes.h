#pragma once
// Registers the component types of the local game services and share sheet (the overlays,
// their picture and the menu's SocialButton) with the type registry; registerServicesTypes
// calls it.

#include "engine/core/TypeRegistry.h"

void registerSocialTypes(engine::TypeRegistry& registry);
