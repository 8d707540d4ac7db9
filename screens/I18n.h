#pragma once
// The table of localised texts, keyed by short dotted keys ("upgradepanel.sold"). It is
// loaded once, on first use, from the language file of the device's interface language,
// "I18n/<code>.txt" under the content root, with English ("I18n/en.txt") as the fallback.
//
// Language file format (one entry per line):
//  - lines end at "\r\n" or "\n";
//  - a line starting with "#" is a comment, even when it contains "=";
//  - a line without "=" is ignored (empty lines too);
//  - otherwise the key is everything before the first "=", the value everything after it;
//    neither is trimmed, so spaces around "=" belong to the key or the value;
//  - in the value, a backslash followed by "n" becomes a line break;
//  - a key should occur once; a repeated key keeps its first value (and is logged).
//
// The table is not reloaded when the device language changes while the game runs.

#include "engine/resources/Resources.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class I18n {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    /// The table, loaded on first use.
    static Table& Fields();
    static void SetFields(Table fields);

    /// The text of `key`; a key the table lacks yields the key itself (logged once per key),
    /// so a missing text shows up on screen instead of an empty label.
    static const std::string& Get(const std::string& key);

    /// (Re)loads the table from the language file of the device language.
    static void LoadLanguage();
    /// The lower-case language code in use ("en", "pt", ...).
    static std::string GetLanguage();
    /// The upper-case code of the device's interface language ("EN", "PT", "IW", ...).
    static std::string Get2LetterISOCodeFromSystemLanguage();

    /// The upper-case code for a locale name as SDL or the system report it: "pt-BR",
    /// "pt_BR.UTF-8", "zh-Hans", "he". A language not in the game's table gives "EN".
    static std::string CodeFromLocale(std::string_view locale);

    /// Adds the entries of one language file's text to `table`, following the file format
    /// above; `file` names the file in log messages.
    static void Parse(std::string_view text, Table& table, std::string_view file);

    // ---- Set-up (the game uses the defaults; tests change them) --------------------------
    /// Where the language files are read; default: the game's content root.
    static void SetResources(std::shared_ptr<const engine::Resources> resources);
    /// Replaces the device's interface language (a locale name for CodeFromLocale);
    /// nullopt asks the system again.
    static void SetSystemLocale(std::optional<std::string> locale);
    /// Forgets the table so that the next use loads it again.
    static void Reset();

private:
    struct State;
    static State& state();
    static std::string systemLocale();
};
