/*
 * Fits the range picture to its parent's circle collider, which is looked up once in Awake() and
 * followed by radius each frame; without one the picture stays as it is.
 */
#include "towers/DrawnCircle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void DrawnCircle::Awake() {
    if (engine::GameObject* parent = gameObject().parent())
        colliderRoot =
            engine::Handle<engine::CircleCollider2D>(parent->get<engine::CircleCollider2D>());
    rescale();
    if (engine::CircleCollider2D* c = colliderRoot.get()) {
        const engine::Vec3 at = transform().localPosition;
        // Added to the position, so done once; in rescale() it would drift each frame.
        transform().localPosition = engine::Vec3{at.x, at.y + c->offset.y, 0.0f};
    }
}

void DrawnCircle::Update() {
    rescale();
}

void DrawnCircle::rescale() {
    engine::CircleCollider2D* c = colliderRoot.get();
    if (!c)
        return;
    size = double(c->radius) * kScalePerRadius;
    transform().localScale = engine::Vec3{float(size), float(size), 0.0f};
}
