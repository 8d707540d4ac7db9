/*
 * Fills one table of pointer hits per frame and hands the same table to later callers in that
 * frame, comparing the frame number with filledFrame. The result refers to the member, so a
 * reference kept into a later frame sees its contents replaced by the next fill.
 */
#include "towers/ColliderManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

const ColliderManager::HitTable& ColliderManager::GetHitColliders() {
    const long long frame = engine::Time::frameCount();
    if (filledFrame == frame)
        return HitColliders;
    HitColliders.clear();
    engine::Engine& e = engine::Engine::current();
    const engine::ScreenPoint p = e.input().pointerPosition();
    for (engine::Collider2D* c : e.physics().collidersAtScreen(engine::Vec2{p.x, p.y}))
        HitColliders[c->gameObject().tag] = engine::Handle<engine::Collider2D>(c);
    // Set even when nothing was hit, so an empty table is not looked up again.
    filledFrame = frame;
    return HitColliders;
}

ColliderManager& ColliderManager::shared() {
    if (ColliderManager* m = Instance())
        return *m;
    engine::GameObject* o = engine::Engine::current().scene().createObject("ColliderManager");
    return *o->add<ColliderManager>();
}

engine::Collider2D* ColliderManager::entry(const HitTable& table, std::string_view tag) {
    auto it = table.find(tag);
    return it == table.end() ? nullptr : it->second.get();
}
