/*
 * Schedules the object's delayed destruction as soon as the component starts.
 */
#include "screens/SelfDestroyScript.h"

#include "engine/core/GameObject.h"

void SelfDestroyScript::Start() {
    gameObject().destroy(kLifetime);
}
