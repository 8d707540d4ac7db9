/*
 * Moves one object back and forth between two points stored by Awake(). Update() steps towards
 * nextPos and then, once near enough, swaps it for the other point, so the platform heads back
 * from the next frame on.
 */
#include "stage/PlataformaVertical.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>
#include <spdlog/spdlog.h>

namespace {
float distance(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = b - a;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

/// `from` moved straight towards `to` by at most `maxStep`, never past it.
engine::Vec3 moveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
    const float d = distance(from, to);
    // The zero test matters when maxStep is negative: equal points would otherwise reach the
    // division by d.
    if (d <= maxStep || d == 0.0f)
        return to;
    // With d = 5 and maxStep = 0.1 the offset is scaled by 0.02, giving a step 0.1 long.
    return from + (to - from) * (maxStep / d);
}
} // namespace

void PlataformaVertical::Awake() {
    if (!inicio || !fim || !plataforma)
        spdlog::error("{}: the fields \"inicio\", \"fim\" and \"plataforma\" must each name an "
                      "object (the two end markers and the moving platform); it stands still",
                      describe());
    if (engine::GameObject* a = inicio.get())
        posA = a->transform.position();
    if (engine::GameObject* b = fim.get())
        posB = b->transform.position();
    nextPos = posB;
}

void PlataformaVertical::Update() {
    engine::GameObject* p = plataforma.get();
    // The markers are tested each frame although their positions are stored, so losing one stops
    // the platform.
    if (!p || !inicio || !fim)
        return;
    engine::Vec3& at = p->transform.localPosition;
    at = moveTowards(at, nextPos, speed * engine::Time::deltaTime());
    if (distance(at, nextPos) <= kTurnDistance)
        nextPos = nextPos == posA ? posB : posA;
}
