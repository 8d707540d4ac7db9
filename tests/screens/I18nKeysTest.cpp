// Every key the game uses has a text in every shipped language.
//
// Where keys are used, as this test finds them:
//  - code (game/, actors/, towers/, spells/, screens/, services/, stage/, app/; .h and .cpp):
//    the string literal in I18n::Get("key"), I18n::Fields()["key"] and
//    I18n::Fields().at("key"), and every constant of screens/I18nKeys.h;
//  - content (every .json under content/): the string value of a "TextId" field (the key
//    of an I18nTextTranslator; "ISOCode" is special and has no text) and the "description"
//    of a CanvasButtonUpgradeClickTower (a shop product), whether it is given in the
//    component itself or in an "overrides" entry of that type.

#include "screens/I18nKeys.h"
#include "screens/I18n.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path kContent = GATEHOLD_CONTENT_DIR;
// The code folders are looked up beside the content folder, so the two have to share a parent.
const fs::path kRepo = fs::path(GATEHOLD_CONTENT_DIR).parent_path();
constexpr const char* kCodeFolders[] = {"game",    "actors",   "towers", "spells",
                                        "screens", "services", "stage",  "app"};
constexpr const char* kShopProduct = "CanvasButtonUpgradeClickTower";

// Binary mode keeps line ends as they are in the file. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Key -> where it is used (first place found).
using Uses = std::map<std::string, std::string>;

// The pattern needs a first group that holds the key. emplace() leaves an existing key alone, so
// the place found first is the one reported.
void addMatches(const std::string& text, const std::regex& pattern, const std::string& where,
                Uses& uses) {
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        uses.emplace((*it)[1].str(), where);
}

Uses keysUsedInCode() {
    // Only a literal key is found; a call such as I18n::Get(name) does not match. The \s* also
    // takes line breaks, so a call split over two lines still counts.
    const std::regex get(R"re(I18n::Get\(\s*"([^"]*)"\s*\))re");
    const std::regex fields(R"re(I18n::Fields\(\)\s*(?:\[|\.at\()\s*"([^"]*)")re");
    const std::regex constant(R"re(inline constexpr const char\* (\w+) = "([^"]*)")re");
    Uses uses;
    for (const char* folder : kCodeFolders) {
        // Iterating a folder that does not exist would throw, so it is skipped.
        if (!fs::exists(kRepo / folder))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(kRepo / folder)) {
            const auto ext = e.path().extension();
            if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            const std::string text = readFile(e.path());
            const std::string where = fs::relative(e.path(), kRepo).string();
            addMatches(text, get, where, uses);
            addMatches(text, fields, where, uses);
        }
    }
    const std::string keys = readFile(kRepo / "screens" / "I18nKeys.h");
    // The key is in the second group here, the first being the constant's name, so addMatches()
    // does not fit. The value of IsoCodeTextId is left out because it has no text.
    for (std::sregex_iterator it(keys.begin(), keys.end(), constant), end; it != end; ++it)
        if ((*it)[2].str() != I18nKeys::IsoCodeTextId)
            uses.emplace((*it)[2].str(), "screens/I18nKeys.h");
    return uses;
}

// Walks the whole JSON tree. The flag says that the key leading to this value was the shop
// product's type name, so its "description" is a key even if the object has no "type" of its own.
void collectContentKeys(const nlohmann::json& j, bool inShopProduct, const std::string& where,
                        Uses& uses) {
    if (j.is_array()) {
        for (const auto& v : j)
            collectContentKeys(v, false, where, uses);
        return;
    }
    if (!j.is_object())
        return;
    // Two shapes count: an object with "type" set to the product's name, and the value in
    // {"CanvasButtonUpgradeClickTower": {"description": "some.key"}}, where the flag was set one
    // level up.
    const bool shopProduct = inShopProduct || j.value("type", "") == kShopProduct;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "TextId" && it->is_string() && *it != I18nKeys::IsoCodeTextId)
            uses.emplace(it->get<std::string>(), where);
        else if (it.key() == "description" && shopProduct && it->is_string())
            uses.emplace(it->get<std::string>(), where);
        else
            collectContentKeys(*it, it.key() == kShopProduct, where, uses);
    }
}

Uses keysUsedInContent() {
    Uses uses;
    for (const auto& e : fs::recursive_directory_iterator(kContent)) {
        // quorInit.json is left out of the scan by name, so keys in it are not checked.
        if (!e.is_regular_file() || e.path().extension() != ".json" ||
            e.path().filename() == "quorInit.json")
            continue;
        const std::string where = fs::relative(e.path(), kRepo).string();
        // A broken file fails the test under its own name, and the scan goes on with the rest.
        try {
            collectContentKeys(nlohmann::json::parse(readFile(e.path())), false, where, uses);
        } catch (const nlohmann::json::parse_error& err) {
            ADD_FAILURE() << where << " is not valid JSON: " << err.what();
        }
    }
    return uses;
}

/// Code -> table of every shipped language file.
std::map<std::string, I18n::Table> shippedLanguages() {
    std::map<std::string, I18n::Table> languages;
    // Looks only at the folder itself, not below it. The file name without its ending is the
    // language code, so pt.txt is stored under "pt".
    for (const auto& e : fs::directory_iterator(kContent / "I18n")) {
        if (e.path().extension() != ".txt")
            continue;
        I18n::Table table;
        I18n::Parse(readFile(e.path()), table, e.path().filename().string());
        languages[e.path().stem().string()] = std::move(table);
    }
    return languages;
}

} // namespace

TEST(I18nKeys, EnglishPortugueseAndSpanishAreShipped) {
    const auto languages = shippedLanguages();
    for (const char* code : {"en", "pt", "es"})
        EXPECT_TRUE(languages.count(code)) << code;
}

TEST(I18nKeys, EveryShippedLanguageHasTheSameKeys) {
    const auto languages = shippedLanguages();
    // at() throws when "en" is missing, so the test stops here with a clear failure first.
    ASSERT_TRUE(languages.count("en"));
    const I18n::Table& english = languages.at("en");
    for (const auto& [code, table] : languages) {
        // Comparing each table with English in both directions is enough to make all languages
        // equal to one another.
        for (const auto& [key, text] : english)
            EXPECT_TRUE(table.count(key)) << "I18n/" << code << ".txt lacks '" << key << "'";
        for (const auto& [key, text] : table)
            EXPECT_TRUE(english.count(key))
                << "I18n/" << code << ".txt has '" << key << "' which English lacks";
    }
}

TEST(I18nKeys, EveryKeyUsedInCodeOrContentHasATextInEveryLanguage) {
    Uses uses = keysUsedInCode();
    // A scan that found nothing would let the loop below pass, so one key known to be in the code
    // must turn up.
    ASSERT_TRUE(uses.count("upgradepanel.sold")) << "the scan of the code keys finds nothing";
    // merge() moves over only the keys not yet there, so a key used in both code and content is
    // reported with its place in the code.
    uses.merge(keysUsedInContent());
    for (const auto& [code, table] : shippedLanguages())
        for (const auto& [key, where] : uses)
            EXPECT_TRUE(table.count(key)) << "'" << key << "' (used in " << where
                                          << ") is missing from I18n/" << code << ".txt";
}

// A line such as "key=" is parsed to an empty text and would pass the tests for missing keys, so
// it is caught here.
TEST(I18nKeys, NoTextIsEmpty) {
    for (const auto& [code, table] : shippedLanguages())
        for (const auto& [key, text] : table)
            EXPECT_FALSE(text.empty()) << "I18n/" << code << ".txt: '" << key << "'";
}
