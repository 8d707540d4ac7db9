#include "services/ads/HouseAdText.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"

#include <spdlog/spdlog.h>

namespace {

HouseAdText::Lookup& lookup() {
    static HouseAdText::Lookup current;
    return current;
}

} // namespace

void HouseAdText::SetLookup(Lookup fn) {
    lookup() = std::move(fn);
}

std::string HouseAdText::Translate(const std::string& key) {
    return lookup() ? lookup()(key) : key;
}

void HouseAdText::Start() {
    auto* label = gameObject().get<engine::TextLabel>();
    if (!label) {
        spdlog::error("HouseAdText on '{}': the object has no Text to show '{}'; add a Text "
                      "component next to it.",
                      gameObject().path(), TextId);
        return;
    }
    label->setText(Translate(TextId));
}
