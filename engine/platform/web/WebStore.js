// The page's writable folder /data, kept in the browser: an in-memory folder (MEMFS) read from
// IndexedDB before the launch and written back after every change, and, on the way out of the
// page, a synchronous copy of what IndexedDB may not have yet in localStorage.
//
// Why the copy: a page that is being unloaded may never finish an IndexedDB transaction (WebKit
// finishes none started in pagehide; Chromium and Firefox usually do), so the last save would be
// lost. localStorage is written before the page goes. The next start reads IndexedDB, takes the
// copy when it is newer (every write and every copy carries a rising generation number), writes
// it to IndexedDB and drops it once that write is done.
//
// Why the store closes on the way out: a page kept frozen for going back (pagehide with
// persisted true) that holds a write open makes WebKit keep every later read of the database
// waiting, so the next page of the game would never start. Such a page abandons its write (the
// copy has it) and closes the connection; it reads the store again when it is shown again.
//
// The database keeps the layout of Emscripten's IDBFS (database "/data" version 21, store
// FILE_DATA, one entry per path: {timestamp, mode, contents}), so the saves of earlier builds
// read as they are. A start whose read does not finish within a few seconds tells the page
// (Module.onStorageUnread(reason, retry)) and never launches over a save it could not read; a
// read that succeeds, late or not, tells it too (Module.onStorageRead()).
//
// C entry points: lo_store_mount(), lo_store_write(), lo_store_write_then(), lo_store_leave(mode),
// lo_store_reopen(reread). The platform hears back through Module._lo_storage_ready(ok): the
// folder holds what the store keeps (1), or there is no store and the folder lives in memory
// only (0); and through Module._lo_store_written() after lo_store_write_then.

mergeInto(LibraryManager.library, {
  $loStore__deps: ['$FS', '$MEMFS'],
  $loStore: {
    ROOT: '/data',
    DB_NAME: '/data',
    DB_VERSION: 21,
    STORE: 'FILE_DATA',
    COPY_KEY: 'loStore:/data',
    READ_TIMEOUT_MS: 5000,
    // Files larger than this stay out of the copy (downloaded pictures, fetched again later);
    // the saves are a few kilobytes.
    COPY_FILE_LIMIT: 256 * 1024,

    state: 'reading',   // reading, open, closed, unavailable
    db: null,
    attempt: 0,
    generation: 0,      // the highest generation written or read
    known: {},          // path -> signature of the local file IndexedDB is known to hold
    inFlight: [],       // write transactions not yet complete
    pending: false,     // a write was asked for while the store could not take it
    scheduled: false,

    debug: function(text) { console.debug('store: ' + text); },
    problem: function(kind, text) {
      if (Module['onStorageProblem']) Module['onStorageProblem'](kind, text);
      else console.warn('store: ' + text);
    },

    // --- The local folder ----------------------------------------------------------------------

    // Every path under the folder with its signature: the file's time and node (a file replaced
    // by a new one within the same millisecond still differs), 'dir' for a folder.
    localSet: function() {
      var set = {};
      var walk = function(dir) {
        FS.readdir(dir).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var path = dir + '/' + name;
          var stat = FS.stat(path);
          if (FS.isDir(stat.mode)) {
            set[path] = { sig: 'dir', mode: stat.mode, mtime: stat.mtime };
            walk(path);
          } else if (FS.isFile(stat.mode)) {
            set[path] = { sig: stat.mtime.getTime() + '/' + stat.ino, mode: stat.mode, mtime: stat.mtime, size: stat.size };
          }
        });
      };
      walk(loStore.ROOT);
      return set;
    },
    signature: function(path) {
      var stat = FS.stat(path);
      return FS.isDir(stat.mode) ? 'dir' : stat.mtime.getTime() + '/' + stat.ino;
    },
    // What differs between the folder and what IndexedDB is known to hold.
    changes: function() {
      var local = loStore.localSet();
      var put = Object.keys(local).filter(function(p) { return loStore.known[p] !== local[p].sig; }).sort();
      var removed = Object.keys(loStore.known).filter(function(p) { return !local[p]; }).sort().reverse();
      return { local: local, put: put, removed: removed };
    },
    clearFolder: function() {
      var remove = function(dir) {
        FS.readdir(dir).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var path = dir + '/' + name;
          if (FS.isDir(FS.stat(path).mode)) { remove(path); FS.rmdir(path); } else FS.unlink(path);
        });
      };
      remove(loStore.ROOT);
    },
    placeFile: function(path, mode, bytes, time) {
      var slash = path.lastIndexOf('/');
      if (slash > 0) FS.mkdirTree(path.slice(0, slash));
      FS.writeFile(path, bytes);
      if (mode) FS.chmod(path, mode);
      FS.utime(path, time, time);
    },

    // --- Reading -------------------------------------------------------------------------------

    mount: function() {
      FS.mkdirTree(loStore.ROOT);
      FS.mount(MEMFS, {}, loStore.ROOT);
      if (typeof indexedDB === 'undefined' || !indexedDB) {
        loStore.state = 'unavailable';
        loStore.problem('unavailable', 'IndexedDB is not available: progress is kept only while the page is open');
        Module['_lo_storage_ready'](0);
        return;
      }
      loStore.read();
    },

    // Opens the database; done(error, db). An open the browser refuses outright (no storage in
    // this mode) is 'refused'.
    open: function(done) {
      var request;
      try {
        request = indexedDB.open(loStore.DB_NAME, loStore.DB_VERSION);
      } catch (e) {
        done({ refused: true, error: e });
        return;
      }
      request.onupgradeneeded = function() {
        var db = request.result;
        var files = db.objectStoreNames.contains(loStore.STORE) ? request.transaction.objectStore(loStore.STORE)
                                                                   : db.createObjectStore(loStore.STORE);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = function() {
        var db = request.result;
        // A newer build asking to change the database: this page lets it.
        db.onversionchange = function() { db.close(); if (loStore.db === db) { loStore.db = null; loStore.state = 'closed'; } };
        done(null, db);
      };
      request.onerror = function(e) {
        e.preventDefault();
        done({ refused: true, error: request.error });
      };
    },

    // Reads the store into the folder (replacing what it held), then takes the copy left on the
    // way out when it is newer. Tells the platform when done; tells the page when it is slow or
    // fails, and offers it a retry.
    read: function() {
      var attempt = ++loStore.attempt;
      var current = function() { return attempt === loStore.attempt; };
      loStore.state = 'reading';
      if (loStore.db) { loStore.db.close(); loStore.db = null; }
      var timer = setTimeout(function() {
        if (current()) loStore.unread('slow', 'IndexedDB did not answer within ' + loStore.READ_TIMEOUT_MS / 1000 + ' s');
      }, loStore.READ_TIMEOUT_MS);
      var failed = function(text) {
        clearTimeout(timer);
        if (current()) loStore.unread('error', text);
      };
      loStore.open(function(err, db) {
        if (!current()) { if (db) db.close(); return; }
        if (err) {
          clearTimeout(timer);
          // No store at all (a private mode that allows none): the game plays in memory, and
          // nothing is ever written, so no save elsewhere can be overwritten.
          loStore.state = 'unavailable';
          loStore.problem('unavailable', 'cannot open IndexedDB: ' + (err.error || err));
          Module['_lo_storage_ready'](0);
          return;
        }
        var keys, values;
        try {
          var tx = db.transaction([loStore.STORE], 'readonly');
          var files = tx.objectStore(loStore.STORE);
          files.getAllKeys().onsuccess = function(e) { keys = e.target.result; };
          files.getAll().onsuccess = function(e) { values = e.target.result; };
          tx.oncomplete = function() {
            if (!current()) { db.close(); return; }
            clearTimeout(timer);
            try {
              loStore.fill(keys, values);
            } catch (e) {
              db.close();
              failed('cannot place the stored files: ' + e);
              return;
            }
            loStore.db = db;
            loStore.state = 'open';
            var applied = loStore.takeCopy();
            if (Module['onStorageRead']) Module['onStorageRead']();
            Module['_lo_storage_ready'](1);
            if (applied || loStore.pending) loStore.write(false);
          };
          tx.onabort = function() { db.close(); failed('cannot read IndexedDB: ' + tx.error); };
        } catch (e) {
          db.close();
          failed('cannot read IndexedDB: ' + e);
        }
      });
    },
    fill: function(keys, values) {
      loStore.clearFolder();
      loStore.known = {};
      var entries = keys.map(function(k, i) { return { path: String(k), entry: values[i] }; })
                        .filter(function(e) { return e.path.indexOf(loStore.ROOT + '/') === 0 && e.entry; })
                        .sort(function(a, b) { return a.path < b.path ? -1 : 1; });
      entries.forEach(function(e) {
        var time = e.entry.timestamp instanceof Date ? e.entry.timestamp.getTime() : Number(e.entry.timestamp) || Date.now();
        if (FS.isDir(e.entry.mode)) {
          FS.mkdirTree(e.path);
        } else {
          loStore.placeFile(e.path, e.entry.mode, e.entry.contents || new Uint8Array(0), time);
        }
        loStore.known[e.path] = loStore.signature(e.path);
        loStore.generation = Math.max(loStore.generation, Number(e.entry.generation) || 0);
      });
      loStore.debug('read ' + entries.length + ' entries, generation ' + loStore.generation);
    },
    unread: function(reason, text) {
      console.warn('store: ' + text);
      var retry = function() { loStore.read(); };
      if (Module['onStorageUnread']) Module['onStorageUnread'](reason, retry, text);
    },

    // --- The copy on the way out ------------------------------------------------------------------

    readCopy: function() {
      try {
        var text = localStorage.getItem(loStore.COPY_KEY);
        return text ? JSON.parse(text) : null;
      } catch (e) {
        console.warn('store: the copy kept on leaving cannot be read (' + e + '); it is dropped');
        loStore.dropCopy(Infinity);
        return null;
      }
    },
    dropCopy: function(upTo) {
      try {
        var copy = localStorage.getItem(loStore.COPY_KEY);
        if (copy === null) return;
        if (upTo !== Infinity && !(JSON.parse(copy).generation <= upTo)) return;
        localStorage.removeItem(loStore.COPY_KEY);
      } catch (e) {
        try { localStorage.removeItem(loStore.COPY_KEY); } catch (e2) { /* no storage at all: nothing kept */ }
      }
    },
    // Puts the copy's files into the folder when it is newer than what was read; true if it was.
    takeCopy: function() {
      var copy = loStore.readCopy();
      if (!copy) return false;
      if (!(copy.generation > loStore.generation)) {
        loStore.debug('the copy kept on leaving (generation ' + copy.generation + ') is in IndexedDB already');
        loStore.dropCopy(Infinity);
        return false;
      }
      try {
        Object.keys(copy.files || {}).sort().forEach(function(path) {
          var f = copy.files[path];
          if (path.indexOf(loStore.ROOT + '/') !== 0) return;
          var raw = atob(f.data);
          var bytes = new Uint8Array(raw.length);
          for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
          loStore.placeFile(path, f.mode, bytes, f.time);
        });
        (copy.removed || []).forEach(function(path) {
          try {
            if (FS.isDir(FS.stat(path).mode)) FS.rmdir(path); else FS.unlink(path);
          } catch (e) { /* gone already */ }
        });
      } catch (e) {
        console.warn('store: the copy kept on leaving cannot be placed (' + e + '); what IndexedDB holds is kept');
        loStore.dropCopy(Infinity);
        return false;
      }
      loStore.generation = copy.generation;
      loStore.debug('took the copy kept on leaving (generation ' + copy.generation + ', ' +
                    Object.keys(copy.files || {}).length + ' files)');
      return true;
    },
    // Writes what IndexedDB may not hold yet into localStorage, synchronously.
    keepCopy: function() {
      var c = loStore.changes();
      if (!c.put.length && !c.removed.length) {
        loStore.dropCopy(Infinity);
        return;
      }
      var files = {};
      var left = [];
      c.put.forEach(function(path) {
        var f = c.local[path];
        if (f.sig === 'dir') return;
        if (f.size > loStore.COPY_FILE_LIMIT) { left.push(path); return; }
        var bytes = FS.readFile(path);
        var raw = '';
        for (var i = 0; i < bytes.length; i += 8192) raw += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
        files[path] = { mode: f.mode, time: f.mtime.getTime(), data: btoa(raw) };
      });
      var copy = { generation: ++loStore.generation, files: files, removed: c.removed };
      try {
        localStorage.setItem(loStore.COPY_KEY, JSON.stringify(copy));
        loStore.debug('kept a copy on leaving: generation ' + copy.generation + ', ' + Object.keys(files).length + ' files' +
                      (left.length ? ' (too large for it: ' + left.join(', ') + ')' : ''));
      } catch (e) {
        console.warn('store: cannot keep a copy on leaving (' + e + ')');
      }
    },

    // --- Writing -------------------------------------------------------------------------------

    // Asks for a write of the folder's changes; the writes asked for within one task of the page
    // go together, after it.
    request: function() {
      if (loStore.scheduled) return;
      loStore.scheduled = true;
      Promise.resolve().then(function() {
        loStore.scheduled = false;
        loStore.write(false);
      });
    },
    // One write transaction of everything IndexedDB is not known to hold. `last`: the page is
    // going, so the transaction is committed at once. `then`, when given, is called once the
    // write is over, whatever came of it.
    write: function(last, then) {
      var over = function(ok) {
        if (Module['onDataSynced']) Module['onDataSynced'](ok);
        if (then) then();
      };
      if (loStore.state !== 'open' || !loStore.db) {
        if (loStore.state !== 'unavailable') loStore.pending = true;
        over(false);
        return;
      }
      loStore.pending = false;
      var c = loStore.changes();
      if (!c.put.length && !c.removed.length) {
        over(true);
        return;
      }
      var generation = ++loStore.generation;
      var wrote = {};
      var tx;
      try {
        tx = loStore.db.transaction([loStore.STORE], 'readwrite');
        var files = tx.objectStore(loStore.STORE);
        c.put.forEach(function(path) {
          var f = c.local[path];
          var entry = { timestamp: f.mtime, mode: f.mode, generation: generation };
          if (f.sig !== 'dir') entry.contents = FS.readFile(path);
          files.put(entry, path);
          wrote[path] = f.sig;
        });
        c.removed.forEach(function(path) { files.delete(path); });
      } catch (e) {
        if (tx) { try { tx.abort(); } catch (e2) { /* aborted already */ } }
        loStore.failed(e);
        over(false);
        return;
      }
      loStore.inFlight.push(tx);
      var settle = function() { loStore.inFlight = loStore.inFlight.filter(function(t) { return t !== tx; }); };
      tx.oncomplete = function() {
        settle();
        Object.keys(wrote).forEach(function(path) { loStore.known[path] = wrote[path]; });
        c.removed.forEach(function(path) { delete loStore.known[path]; });
        loStore.dropCopy(generation);
        over(true);
      };
      tx.onabort = function() {
        settle();
        if (tx.abandoned) return;
        loStore.failed(tx.error);
        over(false);
      };
      if (last && tx.commit) tx.commit();
    },
    failed: function(error) {
      var full = error && (error.name === 'QuotaExceededError' || String(error).indexOf('Quota') >= 0);
      loStore.problem(full ? 'full' : 'sync', full ? 'the browser storage is full: progress is not kept'
                                                   : 'cannot write to IndexedDB: ' + error);
    },

    // --- Leaving and coming back -------------------------------------------------------------------

    // mode 0: the page may go (beforeunload): the copy, and a write committed at once.
    // mode 1: the page goes for good (pagehide, not kept): the same, then the connection closes.
    // mode 2: the page is kept frozen (pagehide kept for going back, freeze): every write still
    //         open is abandoned (the copy has it), and the connection closes.
    leave: function(mode) {
      if (loStore.state !== 'open') return;
      if (mode === 2) {
        loStore.inFlight.forEach(function(tx) {
          tx.abandoned = true;
          try { tx.abort(); } catch (e) { /* finished already */ }
        });
        loStore.inFlight = [];
      }
      loStore.keepCopy();
      if (mode !== 2) loStore.write(true);
      if (mode !== 0) {
        loStore.db.close();
        loStore.db = null;
        loStore.state = 'closed';
        loStore.debug(mode === 2 ? 'closed, the page is kept for going back' : 'closed, the page goes');
      }
    },
    // The page is back. reread: it was kept for going back, and another page of the game may have
    // played meanwhile, so the folder is read again; else the connection opens again and writes
    // what waited.
    reopen: function(reread) {
      if (loStore.state === 'unavailable') {
        Module['_lo_storage_ready'](0);
        return;
      }
      if (reread) {
        loStore.read();
        return;
      }
      if (loStore.state !== 'closed') return;
      loStore.state = 'reading';
      var attempt = ++loStore.attempt;
      loStore.open(function(err, db) {
        if (attempt !== loStore.attempt) { if (db) db.close(); return; }
        if (err) {
          loStore.state = 'closed';
          loStore.problem('sync', 'cannot open IndexedDB again: ' + (err.error || err));
          return;
        }
        loStore.db = db;
        loStore.state = 'open';
        if (loStore.pending) loStore.write(false);
      });
    },
  },

  lo_store_mount__deps: ['$loStore'],
  lo_store_mount: function() { loStore.mount(); },
  lo_store_write__deps: ['$loStore'],
  lo_store_write: function() { loStore.request(); },
  lo_store_write_then__deps: ['$loStore'],
  // Writes now and calls back the platform (Module._lo_store_written) once the write is over.
  lo_store_write_then: function() {
    loStore.write(true, function() { Module['_lo_store_written'](); });
  },
  lo_store_leave__deps: ['$loStore'],
  lo_store_leave: function(mode) { loStore.leave(mode); },
  lo_store_reopen__deps: ['$loStore'],
  lo_store_reopen: function(reread) { loStore.reopen(!!reread); },
});
