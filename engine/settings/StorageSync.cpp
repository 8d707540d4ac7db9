#include "engine/settings/StorageSync.h"

namespace engine {

void StorageSync::written() {
    flush();
}

void StorageSync::flush() {
    // The desktop's files are lasting as soon as they are synced: nothing to push.
}

} // namespace engine
