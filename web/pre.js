// Runs inside the game's script before main(): the browser's lasting storage (IndexedDB) becomes
// the data folder, read in full before the game starts, and goes back there when the game asks.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('floatpark-data-folder');
  FS.syncfs(true, function (err) {
    // A store that cannot be read leaves an empty folder: a fresh game, nothing overwritten.
    if (err) console.error('floatpark: cannot read the saved game from this browser:', err);
    removeRunDependency('floatpark-data-folder');
  });
});

// Called by the game after a frame that wrote lasting data; it answers through _fp_web_stored.
Module['storeDataFolder'] = function () {
  FS.syncfs(false, function (err) {
    if (err) console.error('floatpark: cannot write the saved game to this browser:', err);
    Module['storesFinished'] = (Module['storesFinished'] || 0) + 1;
    Module['_fp_web_stored'](err ? 1 : 0);
  });
};
