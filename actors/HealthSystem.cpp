#include "actors/HealthSystem.h"

#include <algorithm>

HealthSystem::HealthSystem(float maximum) : healthMax(maximum), health(maximum) {}

void HealthSystem::Damage(float amount) {
    // Only a real hit counts: a NaN or negative amount would leave health NaN or above the
    // maximum, and the health bar with it.
    if (amount >= 0.0f)
        health = std::max(health - amount, 0.0f);
    const HealthChangedArgs arguments;
    // A handler may subscribe another one; only those present now are raised.
    const std::vector<Handler> handlers = OnHealthChanged;
    for (const Handler& h : handlers)
        if (h)
            h(*this, arguments);
}

float HealthSystem::fraction() const {
    return healthMax > 0.0f ? health / healthMax : 0.0f;
}
