// The store lives in IndexedDB: read in before the game starts, written out after every
// save (a save ends with a rename, so a half-written file is never sent), one write at a time.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/store');
  FS.mount(IDBFS, {}, '/store');
  FS.mkdir('/cache');
  addRunDependency('store');
  FS.syncfs(true, function (error) {
    if (error) console.warn('velmora: the saved progress could not be read: ' + error);
    removeRunDependency('store');
  });
  var writing = false, again = false;
  function writeOut() {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) console.warn('velmora: the progress could not be saved: ' + error);
      if (again) { again = false; writeOut(); }
    });
  }
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (to.indexOf('/store/') === 0) writeOut();
  };
  Module.velmoraStoreIdle = function () { return !writing && !again; };
});

// SDL resumes a suspended sound device on touchstart, which a phone does not count as a
// gesture; the end of a touch, a click and a key do count.
['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
  addEventListener(type, function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }, true);
});
