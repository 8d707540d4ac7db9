/*
 * Shows queued messages one at a time on a layer object built from a template. Show appends to the
 * queue of the current layer; Update takes the front message, advances its clock and derives the
 * opacity from it. An empty current_ means that nothing is on screen, and only then does Update
 * take the next message. The layer is held through a handle, so a new one is made once the old one
 * has gone with its scene.
 */
#include "services/Toast.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <spdlog/spdlog.h>

namespace {

/// The toast layer of the current scene (gone with the scene).
engine::Handle<Toast>& layer() {
    static engine::Handle<Toast> toast;
    return toast;
}

Toast* makeLayer() {
    engine::Engine& e = engine::Engine::current();
    try {
        engine::GameObject* root = e.scene().instantiate(e.templates().get(Toast::kTemplate));
        Toast* toast = root ? root->get<Toast>() : nullptr;
        if (!toast)
            spdlog::error("Toast: the template '{}' has no Toast component on its root; add "
                          "{{\"type\": \"Toast\"}} to it.",
                          Toast::kTemplate);
        return toast;
    } catch (const std::exception& e) {
        spdlog::error("Toast: cannot make the toast layer from '{}': {}", Toast::kTemplate,
                      e.what());
        return nullptr;
    }
}

} // namespace

void Toast::Show(const std::string& text) {
    spdlog::info("Toast: {}", text);
    if (!engine::Engine::exists())
        return;
    // If the layer cannot be made the handle stays empty: this message is only logged, and the
    // next Show tries again.
    if (!layer().exists())
        layer() = makeLayer();
    if (Toast* toast = layer().get())
        toast->queue_.push_back(text);
}

std::string Toast::Current() {
    return layer().exists() ? layer()->current_ : std::string();
}

std::size_t Toast::Waiting() {
    return layer().exists() ? layer()->queue_.size() : 0;
}

void Toast::OnDestroy() {
    // Only the layer in use clears the handle, so destroying another Toast does not drop it.
    if (layer().get() == this)
        layer().reset();
}

void Toast::show(const std::string& text) {
    current_ = text;
    shownFor_ = 0.0f;
    if (engine::GameObject* label = gameObject().find("Plate/Label"))
        if (auto* t = label->get<engine::Text>())
            t->setText(text);
    if (engine::GameObject* plate = gameObject().find("Plate"))
        plate->setActive(!text.empty());
    // Starts transparent, so the new text does not flash up at the previous opacity.
    apply(0.0f);
}

void Toast::apply(float alpha) {
    const float opacity = std::clamp(alpha, 0.0f, 1.0f);
    if (engine::GameObject* plate = gameObject().find("Plate")) {
        if (auto* image = plate->get<engine::Image>())
            image->color.setOpacity(opacity);
        if (engine::GameObject* label = plate->find("Label"))
            if (auto* t = label->get<engine::Text>()) {
                engine::Color c = t->getColor();
                c.setOpacity(opacity);
                t->setColor(c);
            }
    }
}

void Toast::Update() {
    if (current_.empty()) {
        if (queue_.empty())
            return;
        // show() receives a reference into the queue, so the entry may be popped only after show()
        // has copied it to current_.
        show(queue_.front());
        queue_.pop_front();
    }
    shownFor_ += engine::Time::unscaledDeltaTime();
    const float total = kFadeSeconds + kShowSeconds + kFadeSeconds;
    if (shownFor_ >= total) {
        show(""); // hides the plate; the next message starts in the next frame
        return;
    }
    // The smaller of the two ramps wins, capped at 1. With a total of 3.6 s, the opacity is 0.5 at
    // 0.15 s, 1 at 2 s and 0.5 again at 3.45 s.
    const float in = shownFor_ / kFadeSeconds;
    const float out = (total - shownFor_) / kFadeSeconds;
    apply(std::min({in, out, 1.0f}));
}
