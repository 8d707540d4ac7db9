/*
 * Shows or hides the finished mark on start and on each enable, from a flag in the stored
 * settings, and loads the intro scene on request.
 */
#include "screens/StageEntry.h"

#include "engine/core/Engine.h"
#include "engine/settings/Settings.h"

#include <spdlog/spdlog.h>

void StageEntry::Start() {
    showMark();
}

void StageEntry::OnEnable() {
    showMark();
}

bool StageEntry::finished() {
    return engine::Engine::current().settings().getInt(kFinishedKey, 0) == 1;
}

void StageEntry::OpenStage() {
    engine::Engine::current().loadScene(kIntroScene);
}

void StageEntry::showMark() {
    if (!finishedMark) {
        // A handle without an address was left unset, which is allowed and stays silent.
        if (finishedMark.address() != nullptr)
            spdlog::error("{}: StageEntry.finishedMark names an object that is gone; point it "
                          "at the signpost's mark",
                          describe());
        return;
    }
    finishedMark->setActive(finished());
}
