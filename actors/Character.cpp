/*
 * Gives actors their shared behaviour: throwing objects, turning trigger contacts into damage or
 * healing, and driving the animator by parameter name. A contact passes from OnTriggerEnter to
 * touchedBy, which compares the other object's tag and then starts the subclass's damage routine
 * or adds health. The animator helpers use a handle that Start fills, so Start has to run before
 * they have an effect. The damage flash keeps its state in fields shared by flashDamage and
 * flashRoutine, so overlapping hits need just one routine.
 */
#include "actors/Character.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace {
constexpr float kFacingRightDegrees = 0.0f;
constexpr float kFacingLeftDegrees = 180.0f;
constexpr const char* kHealingTag = "heart";
constexpr float kHealingPoints = 1.0f;
/// How long a hit tints the sprite, scaled seconds, and with which colour (0..255).
constexpr float kDamageFlashSeconds = 0.12f;
constexpr engine::Color kDamageFlashColor{255, 90, 70, 255};
} // namespace

void Character::Start() {
    animator = engine::Handle<engine::Animator>(gameObject().get<engine::Animator>());
    MySound = engine::Handle<PlayAudioPlayer>(gameObject().get<PlayAudioPlayer>());
}

void Character::TakeDamage(float /*hitPoints*/) {}

void Character::attack(int /*value*/) {
    launch(facingRight ? kFacingRightDegrees : kFacingLeftDegrees);
}

void Character::Shoot(float angle) {
    launch(angle);
}

void Character::launch(float angleDegrees) {
    if (thrownObject.empty()) {
        spdlog::error("{}: no thrown object to create; set the field \"thrownObject\" of its "
                      "template to a template path",
                      describe());
        return;
    }
    engine::GameObject* from = knifePos.get();
    if (!from) {
        spdlog::error("{}: the field \"knifePos\" names no object; set it to the child from "
                      "which thrown objects start",
                      describe());
        return;
    }
    engine::GameObject* shot = nullptr;
    // A template that cannot be instantiated costs only this throw: the error is logged and the
    // exception does not reach the caller of attack or Shoot.
    try {
        shot = scene().instantiate(thrownObject, from->transform.position());
    } catch (const std::exception& e) {
        spdlog::error("{}: the thrown object \"{}\" cannot be made: {}", describe(),
                      thrownObject.path(), e.what());
        return;
    }
    if (shot)
        shot->transform.setRotation(angleDegrees);
}

void Character::OnTriggerEnter(engine::Collider2D& other) {
    touchedBy(other.gameObject());
}

void Character::touchedBy(engine::GameObject& other) {
    const std::string& tag = other.tag;
    if (std::find(damageSources.begin(), damageSources.end(), tag) != damageSources.end()) {
        // A dead actor's touch does no harm; a touch of anything that is not an actor does.
        const Character* source = other.get<Character>();
        // The call without arguments picks the routine overload, so the subclass decides how much
        // health a touch takes.
        if (!source || !source->IsDead())
            startRoutine(TakeDamage());
    } else if (tag == kHealingTag) {
        health += kHealingPoints;
    }
}

void Character::OnTriggerExit(engine::Collider2D& /*other*/) {}

void Character::OnCollisionEnter(engine::Collider2D& /*other*/) {}

void Character::ChangeDirection() {
    facingRight = !facingRight;
    // Only x survives from the old scale: (2, 3, 1) becomes (-2, 1, 1).
    transform().localScale = engine::Vec3{-transform().localScale.x, 1.0f, 1.0f};
}

void Character::setAnimatorBool(std::string_view name, bool value) {
    if (engine::Animator* a = animator.get())
        a->setBool(name, value);
}

void Character::setAnimatorTrigger(std::string_view name) {
    if (engine::Animator* a = animator.get())
        a->setTrigger(name);
}

void Character::resetAnimatorTrigger(std::string_view name) {
    if (engine::Animator* a = animator.get())
        a->resetTrigger(name);
}

void Character::flashDamage() {
    engine::SpriteRenderer* sprite = gameObject().get<engine::SpriteRenderer>();
    if (!sprite)
        return;
    // Moved on before the check below, so hits at 10.00 and 10.08 give one flash that ends at
    // 10.20.
    flashEnds_ = engine::Time::time() + kDamageFlashSeconds;
    if (flashing_)
        return; // the running flash goes on until the new end
    flashing_ = true;
    // Saved only when no flash is running; saving during one would store the tint and leave the
    // sprite in it.
    flashRestore_ = sprite->color;
    sprite->color = kDamageFlashColor;
    startRoutine(flashRoutine());
}

engine::Routine Character::flashRoutine() {
    while (engine::Time::time() < flashEnds_)
        co_await engine::NextFrame{};
    // Looked up again because frames may have passed since the hit and the renderer may be gone.
    if (engine::SpriteRenderer* sprite = gameObject().get<engine::SpriteRenderer>())
        sprite->color = flashRestore_;
    flashing_ = false;
}
