/*
 * Gives the overlays their shared close button and their access to template parts by path. The
 * click listener lives from Awake() to OnDestroy(), and closing destroys the whole object, so the
 * next open() builds a new overlay.
 */
#include "services/social/SocialOverlay.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

void SocialOverlay::Awake() {
    engine::GameObject* close = part(kCloseButton);
    auto* button = close ? close->get<engine::Button>() : nullptr;
    if (!button) {
        spdlog::error("{}: the overlay needs a Button at '{}' to close it; add one to its "
                      "template.",
                      describe(), kCloseButton);
        return;
    }
    closeListener_ = button->onClick.add([this] { Close(); });
}

void SocialOverlay::OnDestroy() {
    if (closeListener_ < 0)
        return;
    // Looks the button up again with find(), which logs nothing, as the child may already be gone
    // during teardown.
    if (engine::GameObject* close = gameObject().find(kCloseButton))
        if (auto* button = close->get<engine::Button>())
            button->onClick.remove(closeListener_);
}

void SocialOverlay::Close() {
    gameObject().destroy();
}

engine::GameObject* SocialOverlay::part(const std::string& path) const {
    engine::GameObject* found = gameObject().find(path);
    if (!found)
        spdlog::error("{}: the overlay has no '{}'; add it to its template.", describe(), path);
    return found;
}

void SocialOverlay::setText(const std::string& path, const std::string& text) const {
    engine::GameObject* o = part(path);
    // part() has already logged a missing object, so the second branch reports only one that lacks
    // a Text.
    if (auto* t = o ? o->get<engine::Text>() : nullptr)
        t->setText(text);
    else if (o)
        spdlog::error("{}: '{}' has no Text to show \"{}\"; add one.", describe(), path, text);
}
