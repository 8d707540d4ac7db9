/*
 * Lists the component with the renderer on enable and takes it out on disable, if an engine
 * exists.
 */
#include "engine/render/Drawable.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void Drawable::OnEnable() {
    if (Engine::exists())
        Engine::current().renderer().add(this);
}

void Drawable::OnDisable() {
    if (Engine::exists())
        Engine::current().renderer().remove(this);
}

} // namespace engine
