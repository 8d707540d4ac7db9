// Fuzzes the save record: the input is the record text stored under "playerData" in the
// settings of a fresh data folder, loaded as the game loads it at start-up. Whatever it
// holds: no crash; a record that cannot be read is kept in the settings, unchanged, and
// named in the log; the record the store saves reads back equal to the one in memory.

#include "engine/resources/Resources.h"
#include "engine/settings/Settings.h"
#include "fuzz/FuzzFolder.h"
#include "game/EnemyCatalogue.h"
#include "game/PlayerData.h"
#include "game/PlayerDataStore.h"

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
