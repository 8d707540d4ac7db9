#include "app/WebPage.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "engine/settings/StorageSync.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace WebPage {

namespace {

#ifdef __EMSCRIPTEN__
EM_BOOL onVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden)
        hidden();
    else
        shown();
    return EM_FALSE;
}
#endif

} // namespace

void install() {
#ifdef __EMSCRIPTEN__
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibilityChange);
#endif
}

void hidden() {
    if (engine::Engine::exists()) {
        engine::Engine& engine = engine::Engine::current();
        // As the phone's system tells an app that leaves; handled at once, as no frame runs
        // while the page is hidden: held fingers and keys are let go.
        SDL_Event e{};
        e.type = SDL_APP_WILLENTERBACKGROUND;
        engine.input().handleEvent(e);
        engine.audio().setPaused(true);
        if (!engine.settings().flush())
            spdlog::error("The page was hidden and the stored settings could not be written; "
                          "they are written again with the next change");
    }
    engine::StorageSync::flush();
}

void shown() {
    if (engine::Engine::exists())
        engine::Engine::current().audio().setPaused(false);
}

} // namespace WebPage
