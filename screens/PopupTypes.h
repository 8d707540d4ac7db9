#pragma once
// Registration of the popups' own component types (LevelBackdrop, StarReveal) with the
// type registry, so the win and lose popup templates can create them. Called by
// registerScreensTypes(); calling it again does no harm.

void registerPopupTypes();
