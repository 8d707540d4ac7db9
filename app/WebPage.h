#pragma once
// What the game does about the browser page it runs in (browser build only; elsewhere the
// calls do nothing). The page going hidden (another tab, the phone's home button, the screen
// off) is the browser's way of leaving the app: held fingers and keys are let go as when a
// phone app goes to the background, the stored settings are written, and the data folder is
// pushed to IndexedDB before the browser may drop the page; the sound pauses. Animation frames stop
// while the page is hidden, so the game stands still until it is shown again; the first frame after
// that is one short step, never the whole time away.

namespace WebPage {

/// Listens for the page being hidden and shown. Called once, after the engine started.
void install();
/// The page was hidden: held input let go, sound paused, settings written, storage pushed.
/// Runs from the browser's visibility event, between frames.
void hidden();
/// The page is visible again: the sound goes on. Runs from the browser's
/// visibility event, between frames.
void shown();

} // namespace WebPage
