/*
 * Activates the linked object on any entry; an empty handle does nothing.
 */
#include "stage/DoorCollider.h"

#include "engine/core/GameObject.h"

void DoorCollider::OnTriggerEnter(engine::Collider2D&) {
    if (engine::GameObject* o = colliderIntro.get())
        o->setActive(true);
}
