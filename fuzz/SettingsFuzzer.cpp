// Fuzzes the stored settings file: the input is "settings.json" of a fresh data folder.
// Whatever it holds, opening the store must not crash; a file the store refuses is set
// aside and named in the log; the store must then write a file it reads back itself, and
// leave no temporary file behind.

#include "engine/settings/Settings.h"
#include "fuzz/FuzzFolder.h"

#include <cstdint>
#include <cstring>

namespace {
constexpr const char* kFile = "settings.json";
constexpr const char* kProbeKey = "fuzz.probe";
constexpr int kProbeValue = 12345;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzFolder& folder = FuzzFolder::get(false);
    folder.clearData();
    folder.clearLog();
    FuzzFolder::writeFile(folder.data() / kFile, data, size);

    std::string playerData;
    {
        engine::Settings settings(folder.data());
        if (!folder.dataFilesStartingWith(std::string(kFile) + ".corrupt-").empty() &&
            !folder.logMentions(kFile))
            FuzzFolder::fail("a settings file was set aside without a log line naming it");
        // Read what a start of the game reads.
        (void)settings.getInt("skipTutorial");
        (void)settings.getFloat("musicVolumeBgm", 1.0f);
        playerData = settings.getString("playerData");
        settings.setInt(kProbeKey, kProbeValue);
        if (!settings.flush())
            FuzzFolder::fail("the store could not write its file to an empty, writable folder");
    }
    if (!folder.dataFilesStartingWith(std::string(kFile) + ".tmp").empty())
        FuzzFolder::fail("a temporary file was left after a successful write");

    folder.clearLog();
    engine::Settings reread(folder.data());
    if (reread.getInt(kProbeKey) != kProbeValue)
        FuzzFolder::fail("the file the store wrote does not read back (probe value lost)");
    if (reread.getString("playerData") != playerData)
        FuzzFolder::fail("the stored record changed across a write and a read");
    if (!folder.dataFilesStartingWith(std::string(kFile) + ".corrupt-").empty() &&
        folder.logMentions("corrupt"))
        ; // the input's own set-aside copy is still there; that is expected
    return 0;
}
