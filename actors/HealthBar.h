#pragma once
// The health bar over a road enemy: a frame with a child object named "Bar" whose x scale
// is the share of health left, so a bar whose picture is pivoted on its left end shrinks
// towards the left.

#include "actors/HealthSystem.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

class HealthBar : public engine::Component {
public:
    /// The record shown, kept by Setup; owned by the enemy that carries this bar.
    HealthSystem* healthSystem = nullptr;

    /// Keeps `system`, follows its changes and draws once.
    void Setup(HealthSystem& system);
    /// Sets the local scale of the child "Bar" to (health / healthMax, 1, 0).
    void UpdateHealthBar();
    /// Raised by the record after every change; redraws.
    void HealthSystem_OnHealthChanged(HealthSystem& sender, const HealthChangedArgs& arguments);

    template <class T> static void reflect(engine::TypeBuilder<T>& /*t*/) {}

private:
    bool reportedMissingBar_ = false;
};
