#pragma once
// Translates a text label of a scene: when the label starts, its text becomes the localised
// text of `TextId` (I18n), or the lower-case language code when `TextId` is "ISOCode".
// It works with any text label on the same object (a canvas Text or a WorldText) and does
// nothing on later frames; the language is chosen once per run (see I18n).
//
//   { "type": "Text", "fontSize": 32 }, { "type": "I18nTextTranslator", "TextId": "menu.play" }

#include "engine/core/TypeRegistry.h"

#include <string>

class I18nTextTranslator : public engine::Component {
public:
    std::string TextId; ///< key of the label's text in the language files

    /// Start-up: sets the label's text (an error names the object when it has no label).
    void Start() override;

    /// Registers the type with the engine's type registry (once; again does nothing).
    static void registerType();

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("TextId", &I18nTextTranslator::TextId);
    }
};
