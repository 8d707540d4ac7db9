/*
 * When the component starts, looks up its TextId through ServiceTexts and writes the result into
 * the TextLabel on the same object.
 */
#include "services/ads/HouseAdText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "services/ServiceTexts.h"

#include <spdlog/spdlog.h>

std::string HouseAdText::Translate(const std::string& key) {
    return ServiceTexts::Get(key);
}

void HouseAdText::Start() {
    auto* label = gameObject().get<engine::TextLabel>();
    if (!label) {
        spdlog::error("HouseAdText on '{}': the object has no Text to show '{}'; add a Text "
                      "component next to it.",
                      gameObject().path(), TextId);
        return;
    }
    // Done once, at the start: changing TextId later does not alter the label.
    label->setText(Translate(TextId));
}
