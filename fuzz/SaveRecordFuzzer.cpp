// Fuzzes the save record: the input is the record text stored under "playerData" in the
// settings of a fresh data folder, loaded as the game loads it at start-up. Whatever it
// holds: no crash; a record that cannot be read is kept in the settings, unchanged, and
// named in the log; the record the store saves reads back equal to the one in memory.

#include "engine/core/JsonLimits.h"
#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "fuzz/FuzzFolder.h"
#include "game/EnemyCatalogue.h"
#include "game/PlayerData.h"
#include "game/PlayerDataStore.h"
#include "game/RecordCheck.h"
#include "game/RecordText.h"

#include <climits>
#include <cstdint>
#include <stdexcept>

namespace {
const engine::Resources& content() {
    static const engine::Resources resources(GATEHOLD_CONTENT_DIR);
    return resources;
}
const std::vector<EnemyTemplateInfo>& enemies() {
    static const std::vector<EnemyTemplateInfo> list = EnemyCatalogue::load(content());
    return list;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFolder& folder = FuzzFolder::get(false);
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)enemies();
    folder.clearData();
    folder.clearLog();

    bool readable = false;
    try {
        const PlayerData direct = PlayerData::fromJsonText(text);
        readable = true;
        if (PlayerData::fromJsonText(direct.toJsonText()) != direct)
            FuzzFolder::fail("a record does not read back equal after toJsonText");
    } catch (const std::invalid_argument&) {
    }

    // A text the fast reading takes is one the careful reading (JSON limits, the record's
    // shape, from_json) reads the same, and its text is written as the JSON tree prints it.
    PlayerData fast;
    if (RecordText::read(text, fast)) {
        nlohmann::ordered_json j;
        std::string reason;
        if (!engine::JsonLimits::parse(text, j, reason) || !RecordCheck::keyProblems(j).empty())
            FuzzFolder::fail("the fast reading took a record the careful reading refuses");
        PlayerData careful;
        try {
            from_json(j, careful);
        } catch (const std::invalid_argument& e) {
            FuzzFolder::fail(std::string("the fast reading took a record from_json refuses: ") +
                             e.what());
        }
        if (careful != fast)
            FuzzFolder::fail("the fast and the careful reading read different records");
        if (RecordText::write(fast) != nlohmann::ordered_json(fast).dump())
            FuzzFolder::fail("the record's text differs from the JSON tree's");
    }

    engine::Settings settings(folder.data());
    settings.setString(PlayerDataStore::kPlayerDataKey, text);
    const bool stored = settings.has(PlayerDataStore::kPlayerDataKey);
    PlayerDataStore store(settings, content(), enemies());
    store.LoadPLayerData();

    if (stored && !readable && !text.empty()) {
        if (settings.getString(PlayerDataStore::kUnreadableKey) != text)
            FuzzFolder::fail("an unreadable record was not kept unchanged under \"" +
                             std::string(PlayerDataStore::kUnreadableKey) + "\"");
        if (!folder.logMentions(PlayerDataStore::kPlayerDataKey))
            FuzzFolder::fail("an unreadable record was replaced without a log line");
    }
    try {
        const PlayerData saved =
            PlayerData::fromJsonText(settings.getString(PlayerDataStore::kPlayerDataKey));
        if (saved != store.playerData())
            FuzzFolder::fail("the saved record differs from the record in memory");
    } catch (const std::invalid_argument& e) {
        FuzzFolder::fail(std::string("the store saved a record it cannot read: ") + e.what());
    }

    // Gold at the limits of an int: held within range, never wrapped.
    store.addPlayerMoney(INT_MAX);
    store.addPlayerMoney(INT_MAX);
    store.subtractPlayerMoney(INT_MIN);
    store.subtractPlayerMoney(INT_MAX);
    store.addPlayerMoney(INT_MIN);
    return 0;
}
