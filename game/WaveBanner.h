#pragma once
// The "Wave N" banner: when a countdown ends and its wave starts, a ribbon with "Wave 2"
// (or "Final wave" for the level's last) pops up in the middle of the play field, stays a
// moment and fades. It counts in real seconds, so it reads the same at double speed, and it
// takes no taps.
//
//   { "name": "WaveBanner", "components": [ UiRect, Image (ribbon, alpha 0),
//       { "type": "WaveBanner", "label": "Canvas/WaveBanner/Label" } ], "children": [ Label ] }

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class WaveBanner : public engine::Component {
public:
    /// Real seconds of the pop-in, of the hold and of the fade.
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kHoldSeconds = 1.3f;
    static constexpr float kFadeSeconds = 0.45f;
    /// Scale at the start of the pop-in (it grows to 1).
    static constexpr float kPopScale = 0.6f;
    /// Text keys of the banner: "Wave" followed by the number, and the last wave's words.
    static constexpr const char* kWaveKey = "startbanner.wave";
    static constexpr const char* kFinalWaveKey = "wavebanner.final";

    engine::Handle<engine::Text> label; ///< the banner's words

    /// When the scene starts: the banner hidden (transparent), the countdowns seen so far
    /// remembered.
    void Start() override;
    /// Every frame: starts the banner when a countdown has ended since the last frame, and
    /// animates it.
    void Update() override;

    /// Whether the banner is on screen, and its words (for tests).
    bool showing() const { return age_ >= 0; }
    const std::string& words() const { return words_; }

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("label", &WaveBanner::label);
    }

private:
    void setLook(float alpha, float scale);

    int seenCountdowns_ = 0;
    float age_ = -1; ///< real seconds since the banner appeared; below 0 when hidden
    std::string words_;
};
