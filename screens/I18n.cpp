/*
 * Finds the text for a key in a table that is filled on first use. Get goes through Fields, which
 * calls LoadLanguage if nothing is loaded; that maps the system locale to a language code, picks
 * the file and has Parse fill the table. The table, the set-up overrides and the set of missing
 * keys share one static State. Changing the resources or the locale does not touch a loaded table,
 * so call Reset or LoadLanguage afterwards.
 */
#include "screens/I18n.h"

#include <SDL_locale.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

constexpr const char* kLanguageFolder = "I18n/";
constexpr const char* kLanguageExtension = ".txt";
constexpr const char* kFallbackCode = "EN";

/// ISO 639 language -> the game's code. Belarusian, Hebrew and Indonesian use the older
/// codes BY, IW and IN; Serbian, Croatian and Bosnian are Serbo-Croatian (SH).
struct LanguageCode {
    const char* language;
    const char* code;
};
// The languages must be in lower case, since CodeFromLocale lowers its input before comparing. The
// code also names the file: "he" gives "IW", which leads to "I18n/iw.txt".
constexpr LanguageCode kLanguageCodes[] = {
    {"af", "AF"}, {"ar", "AR"}, {"eu", "EU"}, {"be", "BY"}, {"bg", "BG"}, {"ca", "CA"},
    {"zh", "ZH"}, {"cs", "CS"}, {"da", "DA"}, {"nl", "NL"}, {"en", "EN"}, {"et", "ET"},
    {"fo", "FO"}, {"fi", "FI"}, {"fr", "FR"}, {"de", "DE"}, {"el", "EL"}, {"he", "IW"},
    {"iw", "IW"}, {"hu", "HU"}, {"is", "IS"}, {"id", "IN"}, {"in", "IN"}, {"it", "IT"},
    {"ja", "JA"}, {"ko", "KO"}, {"lv", "LV"}, {"lt", "LT"}, {"no", "NO"}, {"nb", "NO"},
    {"nn", "NO"}, {"pl", "PL"}, {"pt", "PT"}, {"ro", "RO"}, {"ru", "RU"}, {"sh", "SH"},
    {"sr", "SH"}, {"hr", "SH"}, {"bs", "SH"}, {"sk", "SK"}, {"sl", "SL"}, {"es", "ES"},
    {"sv", "SV"}, {"th", "TH"}, {"tr", "TR"}, {"uk", "UK"}, {"vi", "VI"},
};

std::string lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

} // namespace

struct I18n::State {
    Table fields;
    bool loaded = false;
    std::shared_ptr<const engine::Resources> resources;
    std::optional<std::string> locale;
    // Besides limiting the log to one warning per key, this set owns the strings that Get returns
    // for missing keys.
    std::set<std::string, std::less<>> reportedMissing;
};

I18n::State& I18n::state() {
    static State s;
    return s;
}

I18n::Table& I18n::Fields() {
    State& s = state();
    if (!s.loaded)
        LoadLanguage();
    return s.fields;
}

void I18n::SetFields(Table fields) {
    State& s = state();
    s.fields = std::move(fields);
    // Marking the table as loaded keeps the next lookup from replacing it with the language file.
    s.loaded = true;
}

// The reference stays valid while other entries are added, as map and set nodes do not move, but
// SetFields, LoadLanguage and Reset can end its life. Copy the text to keep it longer.
const std::string& I18n::Get(const std::string& key) {
    Table& fields = Fields();
    auto it = fields.find(key);
    if (it != fields.end())
        return it->second;
    State& s = state();
    auto [reported, added] = s.reportedMissing.insert(key);
    if (added)
        spdlog::warn("I18n: no text for the key '{}' in the language '{}'; the key is shown "
                     "instead. Add a line '{}=...' to every file under content/{}.",
                     key, GetLanguage(), key, kLanguageFolder);
    // Returns the set's own copy and not `key`, which may be a temporary built by the caller, as
    // in Get("shop.name." + line).
    return *reported;
}

void I18n::LoadLanguage() {
    State& s = state();
    // Set before any work that can fail, so a missing or unreadable file is reported once and not
    // searched for again at every lookup.
    s.loaded = true;
    s.fields.clear();
    s.reportedMissing.clear();
    if (!s.resources)
        s.resources = std::make_shared<engine::Resources>(GATEHOLD_CONTENT_DIR);
    const std::string code = GetLanguage();
    std::string file = kLanguageFolder + code + kLanguageExtension;
    if (!s.resources->exists(file))
        file = std::string(kLanguageFolder) + lower(kFallbackCode) + kLanguageExtension;
    if (!s.resources->exists(file)) {
        spdlog::error("File not found for I18n: Assets/Resources/I18n/{}.txt", code);
        spdlog::error("I18n: neither '{}{}{}' nor the English '{}en{}' is under the content root "
                      "'{}'; every text is empty. Restore the language files.",
                      kLanguageFolder, code, kLanguageExtension, kLanguageFolder,
                      kLanguageExtension, s.resources->root().string());
        return;
    }
    // An error from loadText is raised before Parse begins, so the table stays empty and Get falls
    // back to showing keys.
    try {
        Parse(s.resources->loadText(file), s.fields, file);
    } catch (const engine::ContentError& e) {
        spdlog::error("I18n: {}", e.what());
    }
}

std::string I18n::GetLanguage() {
    return lower(Get2LetterISOCodeFromSystemLanguage());
}

std::string I18n::Get2LetterISOCodeFromSystemLanguage() {
    return CodeFromLocale(systemLocale());
}

std::string I18n::CodeFromLocale(std::string_view locale) {
    // Only the part before the first separator counts: "pt_BR.UTF-8" becomes "pt" and then "PT".
    // With no separator the whole name is used, and an empty name ends at the fallback.
    const std::size_t end = locale.find_first_of("-_.@");
    const std::string language = lower(std::string(locale.substr(0, end)));
    for (const auto& [lang, code] : kLanguageCodes)
        if (language == lang)
            return code;
    return kFallbackCode;
}

std::string I18n::systemLocale() {
    State& s = state();
    if (s.locale)
        return *s.locale;
    std::string result;
    // SDL hands over a list in order of preference, of which only the first entry is used. Its
    // strings are copied into result before SDL_free releases them.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            result = locales[0].language;
            if (locales[0].country)
                result += std::string("-") + locales[0].country;
        }
        SDL_free(locales);
    }
    return result;
}

void I18n::Parse(std::string_view text, Table& table, std::string_view file) {
    std::size_t pos = 0;
    int lineNumber = 0;
    // The bound includes text.size() so that pos may sit just past a final line break; that last
    // empty line is skipped. A last line without a break sets pos to size + 1, which ends the
    // loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (end < text.size() && !line.empty() && line.back() == '\r')
            line.remove_suffix(1); // "\r\n" ends the line as "\n" does
        pos = end + 1;
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string key(line.substr(0, eq));
        std::string value;
        const std::string_view raw = line.substr(eq + 1);
        value.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            // A backslash before any other character, or at the end of the value, is kept as it
            // is. There is no escape for the backslash itself, so two of them followed by n give
            // one backslash and a line break.
            if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'n') {
                value += '\n';
                ++i;
            } else {
                value += raw[i];
            }
        }
        // The check also covers entries the caller's table held before, so parsing a second text
        // into it adds keys but replaces none.
        if (table.count(key)) {
            spdlog::warn("I18n: '{}' line {}: the key '{}' occurs again; its first text is kept. "
                         "Remove the repeated line.",
                         file, lineNumber, key);
            continue;
        }
        table.emplace(std::move(key), std::move(value));
    }
}

void I18n::SetResources(std::shared_ptr<const engine::Resources> resources) {
    state().resources = std::move(resources);
}

void I18n::SetSystemLocale(std::optional<std::string> locale) {
    state().locale = std::move(locale);
}

// The resources and the locale override are kept, so the next load uses the same set-up.
void I18n::Reset() {
    State& s = state();
    s.fields.clear();
    s.loaded = false;
    s.reportedMissing.clear();
}
