#pragma once
// The localised texts of the platform services' own screens: the house advertisements
// ("ads.*"), the game-services screens, the share overlay and the rate message ("social.*"),
// and the desktop reminders ("notify.*").
// services/ cannot reach the game's language table (screens/I18n), so the game hands its
// lookup over at start-up:
//
//   ServiceTexts::SetSource([](const std::string& key) { return I18n::Get(key); });
//
// Until then the English file "I18n/en.txt" of the running engine's content is read (once per
// content folder), so the screens never show bare keys; a key it lacks yields the key itself.

#include <functional>
#include <string>

class ServiceTexts {
public:
    using Source = std::function<std::string(const std::string& key)>;

    /// The text of `key`.
    static std::string Get(const std::string& key);
    /// `key`'s text with "{name}" replaced by `value` ("social.share.saved" with {file}).
    static std::string Format(const std::string& key, const std::string& name,
                              const std::string& value);
    /// Uses `source` from now on; nullptr goes back to the English file.
    static void SetSource(Source source);
};
