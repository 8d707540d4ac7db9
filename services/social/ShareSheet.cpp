/*
 * Holds the process's single share sheet and creates the local one on first demand.
 */
#include "services/social/ShareSheet.h"

#include "services/social/LocalShareSheet.h"

namespace {

std::unique_ptr<ShareSheet>& installed() {
    static std::unique_ptr<ShareSheet> sheet;
    return sheet;
}

} // namespace

ShareSheet& ShareSheet::current() {
    if (!installed())
        installed() = std::make_unique<LocalShareSheet>();
    return *installed();
}

// Destroys the previous sheet, so references obtained earlier from current() must not be used
// afterwards.
void ShareSheet::install(std::unique_ptr<ShareSheet> sheet) {
    installed() = std::move(sheet);
}
