#pragma once
// A text of a house advertisement card in the player's language: when the card starts, the
// Text on the same object shows the text of `TextId` from the game's language files.
//
//   { "type": "Text", "fontSize": 28 }, { "type": "HouseAdText", "TextId": "ads.close" }
//
// Texts come from ServiceTexts (services/ServiceTexts.h), which the game points at its
// language table at start-up.

#include "engine/core/TypeRegistry.h"

#include <string>

class HouseAdText : public engine::Component {
public:
    std::string TextId; ///< key of the text in the language files

    /// The text of `key` in the player's language.
    static std::string Translate(const std::string& key);

    /// Start-up: sets the object's Text (an error names the object when it has none).
    void Start() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("TextId", &HouseAdText::TextId);
    }
};
