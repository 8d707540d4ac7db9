/*
 * Shows a health record as the x scale of a child object: Setup subscribes to the record and draws
 * once, and each change the record raises then leads back to a redraw.
 */
#include "actors/HealthBar.h"

#include "engine/core/GameObject.h"

#include <spdlog/spdlog.h>

namespace {
constexpr const char* kBarChild = "Bar";
}

void HealthBar::Setup(HealthSystem& system) {
    healthSystem = &system;
    // The bar may be destroyed on its own before the record goes; a handle tells.
    engine::Handle<HealthBar> self(this);
    // The handler holds the bar only through its handle, so a record that outlives the bar can
    // still raise changes.
    system.OnHealthChanged.push_back(
        [self](HealthSystem& sender, const HealthChangedArgs& arguments) {
            if (HealthBar* bar = self.get())
                bar->HealthSystem_OnHealthChanged(sender, arguments);
        });
    UpdateHealthBar();
}

void HealthBar::UpdateHealthBar() {
    if (!healthSystem)
        return;
    engine::GameObject* bar = gameObject().find(kBarChild);
    if (!bar) {
        if (!reportedMissingBar_)
            spdlog::error("{}: the health bar has no child named \"Bar\"; add one (with the "
                          "fill picture, pivoted on its left end) to the health bar template",
                          describe());
        reportedMissingBar_ = true;
        return;
    }
    // With 30 of 120 health left the fraction is 0.25, a quarter of the full width.
    bar->transform.localScale = engine::Vec3{healthSystem->fraction(), 1, 0};
}

void HealthBar::HealthSystem_OnHealthChanged(HealthSystem& /*sender*/,
                                             const HealthChangedArgs& /*arguments*/) {
    UpdateHealthBar();
}
