#pragma once
// The bomb's cooldown gauge on the spell bar (the object tagged "SpellBomb"): its Image
// fills clockwise from the top over `fillTime` seconds of game time, and a label may count
// the remaining seconds down ("0.00"). When the fill completes the bomb is ready again
// (SpellManager::enableSpellBomb).

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

class SpellProgress : public engine::Component {
public:
    engine::Handle<engine::Text> text; ///< the remaining-time label; may be absent
    /// A dark plate behind the label, shown only while the label says something; may be
    /// absent.
    engine::Handle<engine::Image> textPlate;
    bool showText = false;               ///< whether the label is used
    engine::Handle<engine::Image> image; ///< the gauge's own image, taken at initialisation
    bool shouldFill = false;             ///< a fill is running
    float internalFillTime = 0.0f;       ///< seconds of the running fill; 0 when none runs
    float fillTime = 0.0f;               ///< the cooldown, seconds (content)
    float elapsedFillTime = 0.0f;        ///< seconds elapsed in the running fill
    bool flashWhiteOnFinish = true;      ///< kept for the content; not consulted
    float flashDuration = 0.1f;          ///< seconds of each white and normal phase of a flash
    int flashCount = 2;                  ///< white flashes of the flash routine
    engine::Color originalColor = engine::Color::white(); ///< image colour at initialisation

    /// A new fill from empty (a running one restarts).
    void StartFill();
    /// Ends the fill; the gauge shows full and the label empty.
    void StopFill();
    /// Every frame: advances a running fill with the scaled frame time.
    void Update() override;
    /// Flashes the full gauge white `flashCount` times, then empties it (nothing starts it
    /// in the game; content may).
    engine::Routine Flash();
    void startFlash() { startRoutine(Flash()); }

    /// Seconds written with two decimals, as the label shows them ("12.50").
    static std::string formatSeconds(float seconds);

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("text", &SpellProgress::text)
            .field("textPlate", &SpellProgress::textPlate)
            .field("showText", &SpellProgress::showText)
            .field("fillTime", &SpellProgress::fillTime)
            .field("flashWhiteOnFinish", &SpellProgress::flashWhiteOnFinish)
            .field("flashDuration", &SpellProgress::flashDuration)
            .field("flashCount", &SpellProgress::flashCount);
        t.method("StartFill", &SpellProgress::StartFill)
            .method("StopFill", &SpellProgress::StopFill)
            .method("Flash", &SpellProgress::startFlash);
    }

private:
    void initialise();
    void setLabel(const std::string& s);
    void setFill(float amount);
};
