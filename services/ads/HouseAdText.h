#pragma once
// A text of a house advertisement card in the player's language: when the card starts, the
// Text on the same object shows the text of `TextId` from the game's language files.
//
//   { "type": "Text", "fontSize": 28 }, { "type": "HouseAdText", "TextId": "ads.close" }
//
// The services know nothing of the language files themselves: the game gives the lookup
// once at start-up, HouseAdText::SetLookup([](const std::string& key) { ... }). Until then
// (and in tools) a key shows as itself, so a missing lookup is plain on screen.

#include "engine/core/TypeRegistry.h"

#include <functional>
#include <string>

class HouseAdText : public engine::Component {
public:
    using Lookup = std::function<std::string(const std::string& key)>;

    std::string TextId; ///< key of the text in the language files

    /// Where texts come from (nullptr: every key shows as itself).
    static void SetLookup(Lookup lookup);
    /// The text of `key` in the player's language.
    static std::string Translate(const std::string& key);

    /// Start-up: sets the object's Text (an error names the object when it has none).
    void Start() override;

    template <class T> static void reflect(engine::TypeBuilder<T>& t) {
        t.field("TextId", &HouseAdText::TextId);
    }
};
