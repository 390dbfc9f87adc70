// The page's side of the program (emscripten's --pre-js): the data folder lives in the browser's
// persistent storage (IndexedDB through IDBFS), read before the game starts and written through
// after every save, and when the page is hidden.
(function () {
  var dataFolder = '/data';
  var persisting = false;
  var persistAgain = false;

  // Writes the data folder to IndexedDB. IDBFS writes every changed file in one transaction, so
  // a tab closed during it keeps the earlier state whole.
  function persist() {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, function (error) {
      persisting = false;
      if (error) console.error('pickfall: the saved data could not be stored: ' + error);
      if (persistAgain) {
        persistAgain = false;
        persist();
      }
    });
  }

  var isQueued = false;
  // A save ends with the engine making its file and then its folder durable; both calls in one
  // frame end in one write, after the frame, when the new file has replaced the old one.
  function queuePersist() {
    if (isQueued) return;
    isQueued = true;
    setTimeout(function () {
      isQueued = false;
      persist();
    }, 0);
  }

  function isUnderData(stream) {
    var path = FS.getPath(stream.node);
    return path === dataFolder || path.indexOf(dataFolder + '/') === 0;
  }

  function persistOnSync(streamOps) {
    var own = streamOps.fsync;
    streamOps.fsync = function (stream) {
      if (isUnderData(stream)) queuePersist();
      return own ? own.apply(this, arguments) : 0;
    };
  }

  Module.preRun = (Module.preRun || []).concat(function () {
    FS.mkdir(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    persistOnSync(MEMFS.ops_table.file.stream);
    persistOnSync(MEMFS.ops_table.dir.stream);
    addRunDependency('pickfall-data');
    FS.syncfs(true, function (error) {
      if (error) console.error('pickfall: the saved data could not be read: ' + error);
      removeRunDependency('pickfall-data');
    });
  });

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.calledRun) persist();
  });
  window.addEventListener('pagehide', function () {
    if (Module.calledRun) persist();
  });
})();
