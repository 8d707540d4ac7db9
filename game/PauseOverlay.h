#pragma once
// The pause mark: while a level is paused with the pause button, the play field is dimmed
// and "Paused" stands in its middle; the top bar stays bright (the overlay lies under it in
// the canvas), so the button that resumes is easy to find. The settings popup and the level's
// end popups have their own backdrops, so the mark stays away while they are shown. It takes
// no taps.
//
//   { "name": "PauseOverlay", "components": [ UiRect (full screen), Image (dim),
//       { "type": "PauseOverlay", "dim": "Canvas/PauseOverlay", "label":
//       "Canvas/PauseOverlay/Label" } ],
//     "children": [ Label ] }

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class PauseOverlay : public engine::Component {
public:
    /// Opacity of the dim, 0..255, and real seconds of its fade in.
    static constexpr float kDimAlpha = 120.0f;
    static constexpr float kFadeSeconds = 0.15f;

    engine::Handle<engine::Image> dim;  ///< the dark veil over the play field
    engine::Handle<engine::Text> label; ///< "Paused"

    /// Every frame: shows the mark while the level is paused by the pause button.
    void Update() override;

    /// Whether the mark is wanted now (for tests).
    bool shown() const { return shown_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("dim", &PauseOverlay::dim).field("label", &PauseOverlay::label);
    }

private:
    bool shown_ = false;
    float fade_ = 0; ///< 0 hidden .. 1 fully shown
};
