// Fuzzes a language file: the input is "I18n/en.txt" of a private content copy, loaded the
// way the game loads it on first use of a text. No crash, no sanitizer report; every key
// read back gives some text.

#include "engine/resources/Resources.h"
#include "fuzz/FuzzFolder.h"
#include "screens/I18n.h"

#include <cstdint>
#include <memory>

namespace {
std::shared_ptr<const engine::Resources> contentCopy() {
    static auto resources = [] {
        FuzzFolder& folder = FuzzFolder::get(false);
        std::filesystem::create_directories(folder.root() / "content" / "I18n");
        return std::make_shared<const engine::Resources>(folder.root() / "content");
    }();
    return resources;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFolder& folder = FuzzFolder::get(false);
    auto resources = contentCopy();
    FuzzFolder::writeFile(resources->root() / "I18n" / "en.txt", data, size);
    I18n::SetResources(resources);
    I18n::SetSystemLocale(std::string("en"));
    I18n::Reset();
    folder.clearLog();
    for (const auto& [key, value] : I18n::Fields())
        if (I18n::Get(key) != value)
            FuzzFolder::fail("the text of key '" + key + "' differs from the table's");
    (void)I18n::Get("mainmenu.play");

    // The file parser alone, as tools and tests call it.
    I18n::Table table;
    I18n::Parse(std::string_view(reinterpret_cast<const char*>(data), size), table, "fuzz.txt");
    return 0;
}
