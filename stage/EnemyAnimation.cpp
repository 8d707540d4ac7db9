/*
 * Looks up a parameter's type in the actor's controller before touching it, so a name of the wrong
 * kind is not set as a trigger. Both the set and the reset rely on hasTrigger().
 */
#include "stage/EnemyAnimation.h"

#include "actors/Character.h"
#include "engine/animation/Animator.h"

bool EnemyAnimation::hasTrigger(const Character& actor, std::string_view name) {
    const engine::Animator* a = actor.animator.get();
    const engine::AnimatorController* c = a ? a->controllerData() : nullptr;
    // A missing animator, controller or name ends as -1, and the test below then stops before it
    // uses c.
    const int i = c ? c->parameterIndex(name) : -1;
    return i >= 0 && c->parameters[std::size_t(i)].type == engine::ParameterType::Trigger;
}

void EnemyAnimation::setTriggerIfAny(Character& actor, std::string_view name) {
    if (hasTrigger(actor, name))
        actor.setAnimatorTrigger(name);
}

void EnemyAnimation::resetTriggerIfAny(Character& actor, std::string_view name) {
    if (hasTrigger(actor, name)) {
        actor.resetAnimatorTrigger(name);
        return;
    }
    const engine::Animator* a = actor.animator.get();
    const engine::AnimatorController* c = a ? a->controllerData() : nullptr;
    const int i = c ? c->parameterIndex(name) : -1;
    // Reached when the name is no trigger; a parameter that is missing or of another type is left
    // alone.
    if (i >= 0 && c->parameters[std::size_t(i)].type == engine::ParameterType::Bool)
        actor.setAnimatorBool(name, false); // the walk stops until the next Move()
}
