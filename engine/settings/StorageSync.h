#pragma once
// Where the data folder lives in memory first (the browser build keeps it in IndexedDB
// behind an in-memory file system), a finished write must be pushed to lasting storage
// before the player can close the page. Every durable write of the data folder calls
// `StorageSync::written()` once it has succeeded; on the desktop the file system is
// already lasting and the call does nothing. In the browser build the data folder is an
// IndexedDB file system (IDBFS) mounted where SDL_GetPrefPath points; both calls copy it
// out, in the background.

namespace engine {

class StorageSync {
public:
    /// Called after a write to the data folder has succeeded (the rename is done). Pushes
    /// the data folder to lasting storage where that is a separate step.
    static void written();
    /// Pushes the data folder to lasting storage now, e.g. when the page is hidden.
    static void flush();
};

} // namespace engine
