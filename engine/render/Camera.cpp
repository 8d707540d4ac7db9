/*
 * Enabling a camera makes it the renderer's current one; disabling clears it only if it still is.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void Camera::OnEnable() {
    Engine::current().renderer().setCamera(this);
}

void Camera::OnDisable() {
    Renderer& r = Engine::current().renderer();
    if (r.camera() == this)
        r.setCamera(nullptr);
}

} // namespace engine
