// JavaScript functions linked into the browser build.
mergeInto(LibraryManager.library, {
  // A phone's screen has up to 3-4 pixels per CSS pixel; drawing every one of them costs the
  // frame rate and shows nothing more at the game's 1280x720 logical size. SDL sizes its
  // canvas by this ratio, so the ratio is capped here (Module.gateholdMaxPixelRatio, set by
  // the page, default 2).
  // SDL's audio also calls two functions the linker does not bring in by itself; they come
  // along with this one, which SDL always uses.
  emscripten_get_device_pixel_ratio__deps: ['$autoResumeAudioContext', '$dynCall'],
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    var cap = Module['gateholdMaxPixelRatio'] || 2;
    return Math.min(ratio, cap);
  },
});
