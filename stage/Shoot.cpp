/*
 * Fires on a key press, with canShot as the gate: Update() starts shootRoutine() only while it is
 * true, and the routine keeps it false until its wait is over.
 */
#include "stage/Shoot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

#include <spdlog/spdlog.h>

void Shoot::Update() {
    if (engine::Engine::current().input().keyDown(engine::Key::Z) && canShot)
        startRoutine(shootRoutine());
}

engine::Routine Shoot::shootRoutine() {
    canShot = false;
    engine::GameObject* spawn = bulletSpawn.get();
    if (bullet.empty() || !spawn) {
        // A failed shot still goes through the wait below, so with fireRate at 0.2 held-up presses
        // log at most about five errors a second.
        spdlog::error("{}: cannot fire: {}", describe(),
                      bullet.empty() ? "the field \"bullet\" names no template; set it to the "
                                       "shot's template path"
                                     : "the field \"bulletSpawn\" names no object; set it to "
                                       "the point shots start from");
    } else {
        // Catching here lets the routine run on to set canShot again; an escaping exception would
        // skip that.
        try {
            engine::GameObject* shot = scene().instantiate(bullet, spawn->transform.position());
            shot->transform.setRotation(transform().rotation());
        } catch (const std::exception& e) {
            spdlog::error("{}: the shot \"{}\" cannot be made: {}", describe(), bullet.path(),
                          e.what());
        }
    }
    co_await engine::WaitSeconds{fireRate};
    canShot = true;
}
