// Runs in the game's module before main(): the data folder (settings, saves, logs) lives in
// IndexedDB, behind the in-memory file system at /libsdl where SDL_GetPrefPath points. It
// is copied in before main() starts the game, and copied out after every finished write and
// when the page is hidden (StorageSync in the engine calls Module.gateholdSyncOut).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('gatehold-data-folder');
  FS.syncfs(true, function(err) {
    if (err)
      console.warn('Gatehold: the stored data could not be read from IndexedDB (' + err +
                   '); the game starts with fresh settings');
    removeRunDependency('gatehold-data-folder');
  });
});

(function() {
  var copying = false;
  var again = false;
  Module['gateholdSyncOuts'] = 0; // copies finished, for the page's tests
  Module['gateholdSyncOut'] = function() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function(err) {
      copying = false;
      if (err)
        console.warn('Gatehold: the data folder could not be copied to IndexedDB (' + err +
                     '); it is copied again with the next write');
      else
        Module['gateholdSyncOuts']++;
      if (again) {
        again = false;
        Module['gateholdSyncOut']();
      }
    });
  };
})();
