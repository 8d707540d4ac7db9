/*
 * Fills in the text of the label on its own object once, in Start, and never touches it again.
 */
#include "screens/I18nTextTranslator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "screens/I18n.h"
#include "screens/I18nKeys.h"

#include <spdlog/spdlog.h>

void I18nTextTranslator::Start() {
    engine::TextLabel* label = gameObject().get<engine::TextLabel>();
    if (!label) {
        spdlog::error("I18nTextTranslator on '{}': the object has no text label to translate "
                      "(TextId '{}'); add a Text or WorldText to it.",
                      gameObject().path(), TextId);
        return;
    }
    // TextId is a std::string, so this compares characters with the constant, not pointers.
    label->setText(TextId == I18nKeys::IsoCodeTextId ? I18n::GetLanguage() : I18n::Get(TextId));
}

void I18nTextTranslator::registerType() {
    engine::TypeRegistry::instance().add<I18nTextTranslator>("I18nTextTranslator");
}
