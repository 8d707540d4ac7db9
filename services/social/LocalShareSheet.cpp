/*
 * Shares by copying the message to the system clipboard and then opening an overlay that reports
 * how that went. A failed copy is only logged, and the overlay still opens; the clipboard result
 * travels to it as a flag.
 */
#include "services/social/LocalShareSheet.h"

#include "engine/core/Engine.h"
#include "services/social/ShareScreen.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

std::string LocalShareSheet::ClipboardText(const ShareRequest& request) {
    return request.subject + "\n" + request.text;
}

void LocalShareSheet::Share(const ShareRequest& request) {
    bool onClipboard = false;
    // Tested first, so a headless run does not reach the SDL call, which returns 0 on success.
    if (engine::Engine::exists() && engine::Engine::current().options().headless) {
        spdlog::warn("LocalShareSheet: a headless run has no clipboard; \"{}\" was not copied.",
                     request.subject);
    } else if (SDL_SetClipboardText(ClipboardText(request).c_str()) != 0) {
        spdlog::warn("LocalShareSheet: cannot put \"{}\" on the clipboard: {}", request.subject,
                     SDL_GetError());
    } else {
        onClipboard = true;
    }
    // Without an engine the copy above is still tried, but there is no scene to hold an overlay.
    if (!engine::Engine::exists())
        return;
    if (ShareScreen* screen = SocialOverlay::open<ShareScreen>(kTemplate))
        screen->Show(request, onClipboard);
}
