#pragma once
// The health record of a road enemy, owned by the enemy: the health it started with and
// what is left, with an event raised after every change so that its health bar follows.

#include <functional>
#include <vector>

/// The (empty) arguments of a health change.
struct HealthChangedArgs {};

class HealthSystem {
public:
    using Handler = std::function<void(HealthSystem& sender, const HealthChangedArgs& arguments)>;

    /// Starts full: `healthMax` and `health` are both `maximum`.
    explicit HealthSystem(float maximum);

    /// Handlers raised, in the order they subscribed, after every change of `health`.
    std::vector<Handler> OnHealthChanged;
    float healthMax = 0.0f; ///< hit points at creation
    float health = 0.0f;    ///< hit points left, never below 0

    /// Takes `amount` off (not below 0), then raises OnHealthChanged. A negative or NaN
    /// amount changes nothing (the event is still raised).
    void Damage(float amount);
    /// What is left as a share of the maximum, 0..1 (0 when the maximum is 0).
    float fraction() const;
};
