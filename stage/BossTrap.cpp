/*
 * Runs a repeating timer that starts spawn() as a routine, where canThrow lets one attempt
 * through. A failed attempt uses it up as well, so a wrong setup is logged once and not at every
 * check.
 */
#include "stage/BossTrap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <spdlog/spdlog.h>

void BossTrap::Update() {
    throwTimer += engine::Time::deltaTime();
    if (throwTimer >= throwCoolDown) {
        // Time beyond the limit is dropped: at 0.5 s and frames of 0.2 s, a check comes every 0.6
        // s.
        throwTimer = 0.0f;
        startRoutine(spawn());
    }
}

engine::Routine BossTrap::spawn() {
    if (!canThrow)
        co_return;
    const engine::GameObject* from = shootPos.get();
    if (shoot.empty() || !from) {
        spdlog::error("{}: the trap cannot drop its shot; set \"shoot\" to the shot's "
                      "template and \"shootPos\" to the child where it starts",
                      describe());
        canThrow = false;
        co_return;
    }
    engine::GameObject* made = nullptr;
    try {
        made = scene().instantiate(shoot, from->transform.position());
    } catch (const std::exception& e) {
        spdlog::error("{}: the shot \"{}\" cannot be made: {}", describe(), shoot.path(), e.what());
    }
    if (made) {
        made->transform.setRotation(kShotRotation);
        instance = engine::Handle<engine::GameObject>(made);
    }
    // Cleared before the wait, so a check that starts while this routine is suspended ends at its
    // first test.
    canThrow = false;
    co_await engine::WaitSeconds{throwCoolDown};
}
