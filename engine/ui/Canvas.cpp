/*
 * Enlists enabled canvases with the engine's UI system, which draws a whole tree through its
 * outermost canvas.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::draw(Renderer& renderer) {
    if (isRoot())
        Engine::current().ui().drawCanvas(*this, renderer);
}

// Searches the ancestors afresh on each call, so a canvas moved under another one stops drawing
// itself at the next draw.
bool Canvas::isRoot() const {
    for (const GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->get<Canvas>())
            return false;
    return true;
}

void Canvas::OnEnable() {
    Drawable::OnEnable();
    if (Engine::exists())
        Engine::current().ui().addCanvas(this);
}

void Canvas::OnDisable() {
    Drawable::OnDisable();
    if (Engine::exists())
        Engine::current().ui().removeCanvas(this);
}

} // namespace engine
