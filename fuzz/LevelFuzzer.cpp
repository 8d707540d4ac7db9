// Fuzzes a level file: the input replaces "templates/levels/level_00.json" of a private
// content copy; the main scene is loaded, level 0 started as a tap on the level map starts
// it, and a second and a half of the level played. No crash, no sanitizer report; a
// refused level names its file.

#include "app/LevelStart.h"
#include "fuzz/FuzzFolder.h"
#include "fuzz/GameRun.h"

#include <cstdint>

namespace {
constexpr int kFramesPlayed = 90; ///< frames of the started level (1.5 s at 60 frames a second)
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameRun& run = GameRun::get();
    FuzzFolder& folder = FuzzFolder::get(true);
    folder.writeContent("templates/levels/level_00.json", data, size);
    folder.clearLog();
    run.forgetContent();
    if (!run.load("main", "level_00") || !run.step(1))
        return 0;
    if (startLevelFromMap(run.engine(), 0))
        run.step(kFramesPlayed);
    return 0;
}
