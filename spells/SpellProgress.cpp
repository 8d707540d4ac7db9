/*
 * Times the bomb's cooldown and draws it as a radial fill with an optional countdown. StartFill
 * resets the gauge, Update advances it, and on completion StopFill runs before SpellManager is
 * told that the bomb is ready. shouldFill and internalFillTime together decide whether Update does
 * anything.
 */
#include "spells/SpellProgress.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "spells/SpellManager.h"

#include <spdlog/spdlog.h>

#include <cstdio>

std::string SpellProgress::formatSeconds(float seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(seconds));
    return buf;
}

void SpellProgress::initialise() {
    // Copied for the running fill, so a change to fillTime takes effect at the next StartFill.
    internalFillTime = fillTime;
    image = engine::Handle<engine::Image>(get<engine::Image>());
    if (engine::Image* img = image.get()) {
        img->fillMethod = engine::FillMethod::Radial360;
        img->fillClockwise = true;
        img->fillAmount = 0.0f;
        originalColor = img->color;
    }
    if (textPlate.exists())
        textPlate->gameObject().setActive(false);
    if (showText) {
        if (text.exists()) {
            text->text.clear();
        } else {
            spdlog::error("No Text to show ButtonProgress to!");
            // Turned off so that later label updates skip the missing text and the error is not
            // logged again at the next start.
            showText = false;
        }
    }
}

void SpellProgress::setLabel(const std::string& s) {
    if (showText && text.exists())
        text->text = s;
    if (textPlate.exists())
        textPlate->gameObject().setActive(showText && !s.empty());
}

void SpellProgress::setFill(float amount) {
    if (engine::Image* img = image.get())
        img->fillAmount = amount;
}

void SpellProgress::StartFill() {
    initialise();
    shouldFill = true;
    elapsedFillTime = 0.0f;
    setFill(0.0f);
    setLabel("");
}

void SpellProgress::StopFill() {
    setLabel("");
    shouldFill = false;
    internalFillTime = 0.0f;
    elapsedFillTime = 0.0f;
    setFill(1.0f);
}

void SpellProgress::Update() {
    if (!shouldFill || internalFillTime == 0.0f)
        return;
    elapsedFillTime += engine::Time::deltaTime();
    // With a fill time of 10 and 4 seconds elapsed, the gauge shows 0.4 and the label "6.00".
    // Reaching exactly 10 still draws a full gauge here; completion comes on a later frame, once
    // the time is exceeded.
    if (elapsedFillTime <= internalFillTime) {
        setFill(elapsedFillTime / internalFillTime);
        setLabel(formatSeconds(internalFillTime - elapsedFillTime));
        return;
    }
    StopFill();
    if (SpellManager* spells = SpellManager::Instance())
        spells->enableSpellBomb();
}

// The image is looked up again after each wait because it may have gone meanwhile. Two flashes of
// 0.1 second phases take about 0.4 seconds.
engine::Routine SpellProgress::Flash() {
    setFill(1.0f);
    for (int i = 0; i < flashCount; ++i) {
        if (engine::Image* img = image.get())
            img->color = engine::Color::white();
        co_await engine::WaitSeconds{flashDuration};
        if (engine::Image* img = image.get())
            img->color = originalColor;
        co_await engine::WaitSeconds{flashDuration};
    }
    setFill(0.0f);
}
