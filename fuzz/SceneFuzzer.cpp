// Fuzzes a scene file: the input is "scenes/fuzz.json" of a private content copy, loaded and
// played for a few headless frames with every game type registered. No crash, no sanitizer
// report; a refused scene names its file.

#include "fuzz/FuzzFolder.h"
#include "fuzz/GameRun.h"

#include <cstdint>

namespace {
constexpr int kFrames = 4; ///< frames played after a load: Awake, Start, a few Updates
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GameRun& run = GameRun::get();
    FuzzFolder& folder = FuzzFolder::get(true);
    folder.writeContent("scenes/fuzz.json", data, size);
    folder.clearLog();
    run.forgetContent();
    if (run.load("fuzz", "fuzz.json"))
        run.step(kFrames);
    return 0;
}
