// The store lives in IndexedDB, in the records emscripten's IDBFS keeps (so progress saved
// by earlier pages still loads): one a file of /store, keyed by its path, holding
// {timestamp, mode, contents}. It is read in before the game starts one record at a time,
// so a record that cannot be read costs only itself: it is left as it is, never written
// over and never removed. It is written out after every save (a save ends with a rename,
// so a half-written file is never sent), one write at a time; files removed here are
// removed there. A store that could not be opened at all is never written, nor is one that
// another page of the game holds (as on the desktop, one game at a time writes the store:
// the page holds a lock for its life).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var records = 'FILE_DATA', root = '/store/';
  var unread = {};   // keys of the records that could not be read
  var sent = {};     // path: the modification time it has there
  var changed = {};  // paths renamed into place since the last write
  var gone = {};     // paths removed since the last write
  var readable = false, writing = false, again = false;
  FS.mkdir('/store');

  var connection = null;
  function openStore(done) {
    if (connection) return done(null, connection);
    var request;
    try { request = indexedDB.open('/store', 21); } catch (e) { return done(e); }
    request.onupgradeneeded = function () {
      var db = request.result;
      var files = db.objectStoreNames.contains(records) ? request.transaction.objectStore(records)
                                                         : db.createObjectStore(records);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      connection = request.result;
      // Another page that upgrades the database gets it; the next write opens it again.
      connection.onversionchange = function () { connection.close(); connection = null; };
      done(null, connection);
    };
    request.onerror = function (e) { e.preventDefault(); done(request.error); };
  }

  function take(key, record) {
    if (!record || typeof record.mode !== 'number') throw new Error('it holds no file');
    if (FS.isDir(record.mode)) {
      FS.mkdirTree(key);
    } else if (FS.isFile(record.mode) && ArrayBuffer.isView(record.contents)) {
      FS.mkdirTree(key.slice(0, key.lastIndexOf('/')));
      var c = record.contents;
      FS.writeFile(key, new Uint8Array(c.buffer, c.byteOffset, c.byteLength), { canOwn: true });
    } else {
      throw new Error('it holds no contents');
    }
    var time = record.timestamp instanceof Date ? record.timestamp.getTime() : Date.now();
    FS.utime(key, time, time);
    sent[key] = FS.stat(key).mtime.getTime();
  }

  function readIn(db, done) {
    var files = db.transaction(records, 'readonly').objectStore(records);
    var keys = files.getAllKeys();
    keys.onerror = function (e) { e.preventDefault(); done(keys.error); };
    keys.onsuccess = function () {
      // In key order, so that a folder is made before what it holds.
      var mine = keys.result.filter(function (key) { return typeof key === 'string' && key.indexOf(root) === 0; });
      var left = mine.length;
      if (!left) return done(null);
      var cannot = function (key, why) {
        unread[key] = true;
        console.warn('velmora: the saved file ' + key + ' could not be read (' + why + '); it is left as it is' +
                     (key === root + 'prefs.json' ? ', and progress in this session will not be saved' : ''));
      };
      mine.forEach(function (key) {
        var get = files.get(key);
        get.onsuccess = function () {
          try { take(key, get.result); } catch (e) { cannot(key, e.message || e); }
          if (!--left) done(null);
        };
        get.onerror = function (e) {
          e.preventDefault();
          cannot(key, get.error);
          if (!--left) done(null);
        };
      });
    };
  }

  var holder = true;
  addRunDependency('store');
  function readStore() {
    openStore(function (error, db) {
      if (error) return finishReading(error);
      try { readIn(db, finishReading); } catch (e) { finishReading(e); }
    });
  }
  function finishReading(error) {
    if (error) console.warn('velmora: the saved progress could not be read (' + error + '); progress in this session will not be saved');
    else if (!holder) console.warn('velmora: another page of velmora is using the saved progress; progress in this page will not be saved');
    readable = !error && holder;
    removeRunDependency('store');
  }
  if (navigator.locks) {
    navigator.locks.request('velmora store', { ifAvailable: true }, function (lock) {
      holder = !!lock;
      readStore();
      // Held until the page goes.
      return lock ? new Promise(function () {}) : null;
    }).catch(function () { readStore(); });
  } else {
    readStore();
  }

  // Every file and folder under /store with its status; a link is not the store's.
  function walk(folder, visit) {
    FS.readdir(folder).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = folder + '/' + name, stat = FS.lstat(path);
      if (FS.isLink(stat.mode)) return;
      visit(path, stat);
      if (FS.isDir(stat.mode)) walk(path, visit);
    });
  }

  function writeOut() {
    if (!readable) return;
    if (writing) { again = true; return; }
    writing = true;
    var finish = function (error) {
      writing = false;
      if (error) console.warn('velmora: the progress could not be saved: ' + error);
      if (again) { again = false; writeOut(); }
    };
    openStore(function (error, db) {
      if (error) return finish(error);
      var puts = {}, removes = gone, renamed = changed;
      gone = {};
      changed = {};
      var undo = function (why) {
        // Sent again at the next write.
        Object.keys(removes).forEach(function (path) { gone[path] = true; });
        Object.keys(puts).forEach(function (path) { changed[path] = true; });
        finish(why);
      };
      var transaction;
      try { transaction = db.transaction(records, 'readwrite'); } catch (e) { return undo(e); }
      transaction.oncomplete = function () {
        Object.keys(puts).forEach(function (path) { sent[path] = puts[path]; });
        Object.keys(removes).forEach(function (path) { delete sent[path]; });
        finish(null);
      };
      transaction.onabort = function () { undo(transaction.error || 'the write was cut short'); };
      try {
        var files = transaction.objectStore(records);
        walk('/store', function (path, stat) {
          var time = stat.mtime.getTime();
          delete removes[path];
          if (unread[path] || (sent[path] === time && !renamed[path])) return;
          var record = { timestamp: stat.mtime, mode: stat.mode };
          if (FS.isFile(stat.mode)) record.contents = FS.readFile(path);
          puts[path] = time;
          files.put(record, path);
        });
        Object.keys(removes).forEach(function (path) { if (!unread[path]) files.delete(path); });
      } catch (e) {
        // Nothing of it is kept.
        transaction.abort();
      }
    });
  }
  // The store's key of a path, null outside the store.
  var keyOf = function (path) {
    var key = typeof path === 'string' ? PATH.normalize(path) : '';
    return key.indexOf(root) === 0 ? key : null;
  };
  var rename = FS.rename, unlink = FS.unlink;
  FS.rename = function (from, to) {
    rename(from, to);
    var a = keyOf(from), b = keyOf(to);
    if (a) gone[a] = true;
    if (b) { changed[b] = true; writeOut(); }
    cache.renamed(from, to);
  };
  FS.unlink = function (path) {
    unlink(path);
    var key = keyOf(path);
    if (key) { gone[key] = true; writeOut(); }
    cache.removed(path);
  };
  Module.velmoraStoreIdle = function () { return !writing && !again; };
  var cache = keptCache();
});

// The cache folder (large rasters, labels) lives in memory with the page; it is kept across
// visits in a database of its own, so that a later visit finds its pictures made. It is only
// a cache: a record that cannot be read is skipped (and goes at the next write), and the game
// checks what it reads. Read in while the game starts (what comes too late is made again),
// newest first, up to kReadBytes (older records go at the next write); written a moment after
// the game's writes, and when the page is hidden, whole files only (the game writes each by a
// rename), any page of the game alike.
function keptCache() {
  var root = '/cache/', files = 'files', kReadBytes = 96 << 20, kSettle = 2000;
  var changed = {}, gone = {}, stale = {}, timer = 0, writing = false;
  var keyOf = function (path) {
    var key = typeof path === 'string' ? PATH.normalize(path) : '';
    return key.indexOf(root) === 0 ? key : null;
  };
  FS.mkdir('/cache');

  function open(done) {
    var request;
    try { request = indexedDB.open('velmora-cache', 1); } catch (e) { return done(e); }
    request.onupgradeneeded = function () {
      request.result.createObjectStore(files).createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () {
      var db = request.result;
      db.onversionchange = function () { db.close(); };
      done(null, db);
    };
    request.onerror = function (e) { e.preventDefault(); done(request.error); };
  }

  function readIn(db, done) {
    var index = db.transaction(files, 'readonly').objectStore(files).index('timestamp');
    var cursor = index.openCursor(null, 'prev'), bytes = 0, taken = {};
    cursor.onerror = function (e) { e.preventDefault(); done(cursor.error); };
    cursor.onsuccess = function () {
      var at = cursor.result;
      if (at && bytes < kReadBytes) {
        try {
          var key = at.primaryKey, record = at.value, c = record.contents;
          if (typeof key !== 'string' || key !== keyOf(key) ||
              !ArrayBuffer.isView(c) || !(record.timestamp instanceof Date))
            throw new Error('not a file');
          // What the game has written meanwhile is its own, newer.
          if (!FS.analyzePath(key).exists) {
            FS.mkdirTree(key.slice(0, key.lastIndexOf('/')));
            FS.writeFile(key, new Uint8Array(c.buffer, c.byteOffset, c.byteLength), { canOwn: true });
            var time = record.timestamp.getTime();
            FS.utime(key, time, time);
          }
          bytes += c.byteLength;
          taken[key] = true;
        } catch (e) {
          stale[at.primaryKey] = true;
        }
        return at.continue();
      }
      if (!at) return done(null);
      // The rest goes at the next write.
      var keys = index.objectStore.getAllKeys();
      keys.onsuccess = function () {
        keys.result.forEach(function (key) { if (!taken[key]) stale[key] = true; });
        done(null);
      };
      keys.onerror = function (e) { e.preventDefault(); done(null); };
    };
  }

  open(function (error, db) {
    var finish = function (error) {
      if (error) console.warn('velmora: the kept pictures could not be read (' + error + ')');
      if (db) db.close();
    };
    if (error) return finish(error);
    try { readIn(db, finish); } catch (e) { finish(e); }
  });

  function writeOut() {
    timer = 0;
    if (writing) return later();
    var puts = changed, removes = gone, drops = stale;
    changed = {}; gone = {}; stale = {};
    writing = true;
    open(function (error, db) {
      var finish = function (error) {
        writing = false;
        if (db) db.close();
        if (error) console.warn('velmora: the pictures could not be kept (' + error + ')');
      };
      if (error) return finish(error);
      try {
        var transaction = db.transaction(files, 'readwrite'), store = transaction.objectStore(files);
        transaction.oncomplete = function () { finish(null); };
        transaction.onabort = function () { finish(transaction.error || 'the write was cut short'); };
        Object.keys(drops).concat(Object.keys(removes)).forEach(function (path) { store.delete(path); });
        Object.keys(puts).forEach(function (path) {
          var stat;
          try { stat = FS.stat(path); } catch (e) { return; }
          if (FS.isFile(stat.mode)) store.put({ timestamp: stat.mtime, contents: FS.readFile(path) }, path);
        });
      } catch (e) {
        finish(e);
      }
    });
  }
  // A moment after the first change not yet written, with what came meanwhile (a game making
  // rasters one after another would otherwise put it off for as long as it runs).
  function later() {
    if (!timer) timer = setTimeout(writeOut, kSettle);
  }
  // A page hidden may be gone before the moment comes.
  addEventListener('visibilitychange', function () {
    if (document.hidden && timer) { clearTimeout(timer); writeOut(); }
  });
  return {
    renamed: function (from, to) {
      var a = keyOf(from), b = keyOf(to);
      if (a) { delete changed[a]; gone[a] = true; }
      if (b) { delete gone[b]; changed[b] = true; later(); }
    },
    removed: function (path) {
      var key = keyOf(path);
      if (key) { delete changed[key]; gone[key] = true; later(); }
    },
  };
}

// The assets' files and folders take the build's time: a picture's rasters are named by its
// file's time, and the kept first frame by its folders', so they are found again by a later
// visit of the same build and by no other.
Module.onRuntimeInitialized = function () {
  var build = typeof velmoraBuild === 'string' && /^[0-9a-f]{8}/.test(velmoraBuild) ? velmoraBuild : null;
  if (!build) return;
  var time = parseInt(build.slice(0, 8), 16) * 1000;
  (function stamp(path) {
    var stat = FS.lstat(path);
    if (FS.isDir(stat.mode))
      FS.readdir(path).forEach(function (name) { if (name !== '.' && name !== '..') stamp(path + '/' + name); });
    if (!FS.isLink(stat.mode)) FS.utime(path, time, time);
  })('/velmora');
};

// SDL resumes a suspended sound device on touchstart, which a phone does not count as a
// gesture; the end of a touch, a click and a key do count.
['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (type) {
  addEventListener(type, function () {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }, true);
});

// The phone's back gesture steps back a screen as Escape does. Above the page's own entry the
// history holds one of the game's, pushed at the first touch, click or key (a browser's back
// skips entries a page pushed without one) and kept over a reload. Going back from it offers
// Escape to the game (SdlApp): a screen that takes it puts the entry back; where none does
// (the start menu), and when the game quits, the page leaves as the browser would.
(function () {
  var ours = function () { return !!(history.state && history.state.velmora); };
  var above = ours(), leaving = false;
  function push() {
    if (above || leaving) return;
    history.pushState({ velmora: true }, '');
    above = true;
  }
  function leave() {
    leaving = true;
    history.go(above ? -2 : -1);
    // Still here a moment later: nothing lay behind the page.
    setTimeout(function () { leaving = false; }, 1000);
  }
  ['pointerdown', 'keydown'].forEach(function (type) { addEventListener(type, push, true); });
  addEventListener('popstate', function () {
    if (ours()) { above = true; return; }
    if (!above) return;
    above = false;
    if (leaving) return;
    if (runtimeInitialized) Module._velmora_back(); else leave();
  });
  Module.velmoraBackAnswered = function (taken) { if (taken) push(); else leave(); };
  Module.velmoraLeave = leave;
})();
