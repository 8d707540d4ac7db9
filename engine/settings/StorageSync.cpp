#include "engine/settings/StorageSync.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void StorageSync::written() {
    flush();
}

void StorageSync::flush() {
#ifdef __EMSCRIPTEN__
    // The browser's page sets up `Module.gateholdSyncOut` (app/web/pre.js): it copies the
    // in-memory data folder to IndexedDB, one copy at a time, and copies again once more
    // when writes came in during a copy.
    EM_ASM({
        if (Module['gateholdSyncOut'])
            Module['gateholdSyncOut']();
    });
#else
    // The desktop's files are lasting as soon as they are synced: nothing to push.
#endif
}

} // namespace engine
