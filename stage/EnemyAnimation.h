#pragma once
// Animation parameters that the stage's enemies and the boss set by name but that their
// controller may not hold under that kind. One name is one parameter: a controller whose
// "walk" is the walking boolean has no trigger "walk", so the states' "walk" trigger is set
// only where the controller really has a trigger of that name; resetting it on a controller
// whose "walk" is the boolean ends the walk (nothing is logged otherwise).

#include <string_view>

class Character;

class EnemyAnimation {
public:
    /// The actor's animator has a controller with a trigger called `name`.
    static bool hasTrigger(const Character& actor, std::string_view name);
    /// Sets the trigger `name` when the controller has one.
    static void setTriggerIfAny(Character& actor, std::string_view name);
    /// Resets the trigger `name` when the controller has one; where `name` is the
    /// controller's boolean (the walking "walk"), sets it false instead, so an enemy that
    /// stops to attack stops its walk until it moves again.
    static void resetTriggerIfAny(Character& actor, std::string_view name);
};
