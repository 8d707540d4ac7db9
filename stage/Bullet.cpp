/*
 * Sets the object's end in Awake() and its velocity once in Start(), so a later change of speed
 * does not alter the flight.
 */
#include "stage/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <spdlog/spdlog.h>

void Bullet::Awake() {
    gameObject().destroy(kLifeSeconds);
}

void Bullet::Start() {
    body = engine::Handle<engine::Rigidbody2D>(get<engine::Rigidbody2D>());
    engine::Rigidbody2D* rb = body.get();
    if (!rb) {
        spdlog::error("{}: no Rigidbody2D on the bullet's object, so it cannot fly; add a "
                      "kinematic Rigidbody2D to its template",
                      describe());
        return;
    }
    // At a rotation of 270 degrees and speed 20 this gives about (0, -20), straight down.
    const float radians = transform().rotation() * engine::kDegToRad;
    rb->velocity = engine::Vec2{std::cos(radians), std::sin(radians)} * speed;
}
