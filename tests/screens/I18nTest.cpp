/*
 * Pins down how I18n reads language files, turns a device locale into a language code and looks up
 * texts. Parsing and locale mapping are tried on lists of cases, while the loading tests write
 * small files into a temporary content root. The resources, the locale and the loaded table
 * outlive a single test, so use() sets the first two before it resets the table, and TearDown()
 * clears all three for the next test.
 */
#include "screens/I18n.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

/// A content root with the given language files, made fresh for one test.
class LanguageFiles {
public:
    explicit LanguageFiles(std::initializer_list<std::pair<const char*, const char*>> files) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gatehold-i18n-XXXXXX").string();
        // mkdtemp() writes the folder's real name over the X letters, so it needs a string it may
        // change, and the path is taken from it only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a test folder");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "I18n");
        for (auto [code, text] : files)
            std::ofstream(root_ / "I18n" / (std::string(code) + ".txt"), std::ios::binary) << text;
    }
    // The error code keeps remove_all() from throwing out of the destructor; a folder that cannot
    // be removed is left behind.
    ~LanguageFiles() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // The folder goes away with this object, so it has to live for as long as a test may still
    // load a language from it.
    std::shared_ptr<const engine::Resources> resources() const {
        return std::make_shared<engine::Resources>(root_);
    }

private:
    std::filesystem::path root_;
};

class I18nTest : public ::testing::Test {
protected:
    void TearDown() override {
        I18n::SetResources(nullptr);
        I18n::SetSystemLocale(std::nullopt);
        I18n::Reset();
    }
    // The reset comes last: a new locale alone does not replace a table already loaded, so a
    // second call in the same test would otherwise show the old texts.
    void use(const LanguageFiles& files, const char* locale) {
        I18n::SetResources(files.resources());
        I18n::SetSystemLocale(locale);
        I18n::Reset();
    }
};

} // namespace

TEST(I18nParse, FollowsTheLanguageFileFormat) {
    struct Case {
        const char* name;
        const char* text;
        I18n::Table expected;
    };
    // A doubled backslash here is a single one in the file, so "one\\ntwo" is a backslash and an n
    // that the parser must turn into a line break, while "\n" is a real line end.
    const Case cases[] = {
        {"plain lines", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"windows line ends", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"spaces belong to key and value", "a = 1", {{"a ", " 1"}}},
        {"split at the first =", "a=b=c", {{"a", "b=c"}}},
        {"comments are ignored even with =", "#a=1\nb=2", {{"b", "2"}}},
        {"lines without = are ignored", "hello\n\nb=2\n", {{"b", "2"}}},
        {"backslash n is a line break", "a=one\\ntwo\\n", {{"a", "one\ntwo\n"}}},
        {"other backslashes stay", "a=c:\\path\\", {{"a", "c:\\path\\"}}},
        {"empty key and value", "=\nb=", {{"", ""}, {"b", ""}}},
        {"a lone carriage return is no line end", "a=1\rb=2", {{"a", "1\rb=2"}}},
        {"a repeated key keeps its first text", "a=1\na=2", {{"a", "1"}}},
        {"a comment must start the line", " #a=1", {{" #a", "1"}}},
    };
    for (const Case& c : cases) {
        I18n::Table table;
        I18n::Parse(c.text, table, "test.txt");
        EXPECT_EQ(table, c.expected) << c.name;
    }
}

TEST(I18nLanguageCode, MapsDeviceLocalesToTheGamesCodes) {
    struct Case {
        const char* locale;
        const char* code;
    };
    // Region, script and encoding are dropped and letter case does not matter. Some codes change
    // on the way, as "he" to "IW" and "id" to "IN". Unknown locales give "EN", and "fil" shows
    // that a three-letter code is not cut down to its first two letters.
    const Case cases[] = {
        {"pt-BR", "PT"},   {"pt_PT.UTF-8", "PT"}, {"pt", "PT"},
        {"zh-Hans", "ZH"}, {"zh-Hant", "ZH"},     {"zh_CN", "ZH"},
        {"zh-TW", "ZH"},   {"he", "IW"},          {"he-IL", "IW"},
        {"id", "IN"},      {"id-ID", "IN"},       {"be", "BY"},
        {"en-US", "EN"},   {"EN_gb", "EN"},       {"es-MX", "ES"},
        {"th", "TH"},      {"nb-NO", "NO"},       {"sr-Latn", "SH"},
        {"uk", "UK"},      {"de@euro", "DE"},     {"xx", "EN"},
        {"", "EN"},        {"C", "EN"},           {"POSIX", "EN"},
        {"fil", "EN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(I18n::CodeFromLocale(c.locale), c.code) << c.locale;
}

TEST_F(I18nTest, LoadsTheFileOfTheDeviceLanguageOrEnglish) {
    const LanguageFiles files{
        {"en", "hello=Hello"}, {"pt", "hello=Olá"}, {"zh", "hello=你好"}, {"iw", "hello=שלום"}};
    struct Case {
        const char* locale;
        const char* language;
        const char* text;
    };
    // "th" is a known language without a file here: the language stays "th" and only the texts
    // come from English. "xx-YY" is unknown, so the language itself becomes "en".
    const Case cases[] = {
        {"pt-BR", "pt", "Olá"},   {"zh-Hans", "zh", "你好"}, {"zh-Hant", "zh", "你好"},
        {"he", "iw", "שלום"},     {"th", "th", "Hello"},     {"en-US", "en", "Hello"},
        {"xx-YY", "en", "Hello"},
    };
    for (const Case& c : cases) {
        use(files, c.locale);
        EXPECT_EQ(I18n::GetLanguage(), c.language) << c.locale;
        EXPECT_EQ(I18n::Fields().at("hello"), c.text) << c.locale;
    }
}

TEST_F(I18nTest, WithoutAnyLanguageFileTheTableIsEmpty) {
    const LanguageFiles files{{"pt", "hello=Olá"}};
    // Neither de.txt nor en.txt exists, and the Portuguese file must not be used in their place.
    use(files, "de-DE");
    EXPECT_TRUE(I18n::Fields().empty());
    EXPECT_EQ(I18n::Get("hello"), "hello");
}

TEST_F(I18nTest, AMissingKeyShowsTheKeyItself) {
    const LanguageFiles files{{"en", "a=A"}};
    use(files, "en");
    EXPECT_EQ(I18n::Get("a"), "A");
    EXPECT_EQ(I18n::Get("menu.nothing"), "menu.nothing");
    EXPECT_FALSE(I18n::Fields().count("menu.nothing")); // the lookup adds nothing
}

TEST_F(I18nTest, TheTableIsLoadedOnceUntilReloaded) {
    const LanguageFiles files{{"en", "a=A"}, {"pt", "a=P"}};
    use(files, "en");
    EXPECT_EQ(I18n::Get("a"), "A");
    I18n::SetSystemLocale("pt-BR"); // the device language changes while the game runs
    EXPECT_EQ(I18n::Get("a"), "A");
    // Unlike the lookups above, this reads the files again for the locale set now, with no need
    // for Reset().
    I18n::LoadLanguage();
    EXPECT_EQ(I18n::Get("a"), "P");
}
