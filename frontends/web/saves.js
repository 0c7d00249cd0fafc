// The page's saved games: a folder of the game's file system whose files are kept in
// IndexedDB, and mirrored into every other tab of the page as they change, so that a tab
// never saves over a game that another one saved after it opened. Built into tarnok.js
// ahead of page.js (--pre-js).
var tarnokSaves = (function () {
  'use strict';
  var NAME_PATTERN = /^TARNOK([1-9][0-9]?)\.DTA$/i;
  var JOURNAL_PREFIX = 'tarnok-journal:';
  var CHANNEL_NAME = 'tarnok-saved-games';

  var path = null;
  var persisted = new Map();  // file name -> signature, as IndexedDB holds it
  var leaving = false;        // the tab is being closed or reloaded
  var channel = null;         // to and from the other tabs of the page
  var early = [];             // what other tabs told before this one had loaded its files
  var report = function () {};
  var changed = function () {};

  function savedFiles() {
    var files = new Map();
    FS.readdir(path).forEach(function (name) {
      if (!NAME_PATTERN.test(name)) return;
      var stat = FS.stat(path + '/' + name);
      if (FS.isFile(stat.mode)) files.set(name, stat.ino + ':' + stat.mtime.getTime() + ':' + stat.size);
    });
    return files;
  }

  // Writes every file changed since the last time, and forgets every file deleted, in one
  // transaction that is complete once issued: it needs no answer to read before writing,
  // so it also finishes when the tab is closing. The other tabs hear of each change at once.
  function persist() {
    if (path === null) return;
    var files = savedFiles();
    var written = [], removed = [];
    files.forEach(function (signature, name) {
      if (persisted.get(name) !== signature) written.push(name);
    });
    persisted.forEach(function (signature, name) {
      if (!files.has(name)) removed.push(name);
    });
    if (written.length === 0 && removed.length === 0) return;
    persisted = files;
    changed(files);
    written.forEach(function (name) {
      tell({ name: name, bytes: FS.readFile(path + '/' + name) });
    });
    removed.forEach(function (name) { tell({ name: name, bytes: null }); });
    var db = IDBFS.dbs[path];
    if (!db) return;
    var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    var fail = function (error) {
      report('Saved games could not be stored in this browser: ' + error);
    };
    written.forEach(function (name) {
      IDBFS.loadLocalEntry(path + '/' + name, function (error, entry) {
        if (error) return fail(error);
        IDBFS.storeRemoteEntry(store, path + '/' + name, entry, function (e) { if (e) fail(e); });
      });
    });
    removed.forEach(function (name) {
      IDBFS.removeRemoteEntry(store, path + '/' + name, function (e) { if (e) fail(e); });
    });
    transaction.onerror = function () { fail(transaction.error); };
    if (leaving) journal(written);
    transaction.oncomplete = function () { forgetJournal(written); };
    if (transaction.commit) transaction.commit();
  }

  function tell(message) {
    if (channel === null) return;
    try {
      channel.postMessage(message);
    } catch (e) { /* a closing tab may no longer send: its journal and storage stay */ }
  }

  // Another tab saved or deleted a game: this tab's folder shows the same, unless this tab
  // has itself changed that file and not stored it yet (its word on it comes next).
  function mirror(message) {
    var name = message.name;
    if (typeof name !== 'string' || !NAME_PATTERN.test(name)) return;
    var files = savedFiles();
    if (files.get(name) !== persisted.get(name)) return;
    if (message.bytes instanceof Uint8Array) FS.writeFile(path + '/' + name, message.bytes);
    else if (files.has(name)) FS.unlink(path + '/' + name);
    files = savedFiles();
    if (files.has(name)) persisted.set(name, files.get(name));
    else persisted.delete(name);
    changed(files);
  }

  function listen() {
    if (typeof BroadcastChannel !== 'function') return;
    channel = new BroadcastChannel(CHANNEL_NAME);
    channel.onmessage = function (event) {
      if (early !== null) early.push(event.data);
      else mirror(event.data);
    };
  }

  // A page that is going away may lose a transaction still running. What is written then goes
  // into the journal too, which is synchronous, and the next page stores it again.
  function journal(names) {
    names.forEach(function (name) {
      var bytes = FS.readFile(path + '/' + name);
      var text = '';
      for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
      try {
        localStorage.setItem(JOURNAL_PREFIX + name, btoa(text));
      } catch (e) { /* no room or no storage: IndexedDB alone it is */ }
    });
  }

  function forgetJournal(names) {
    try {
      names.forEach(function (name) { localStorage.removeItem(JOURNAL_PREFIX + name); });
    } catch (e) { /* nothing to forget */ }
  }

  // Files of the journal that IndexedDB may not have: written back, never over a saved game
  // that is there (it can only be the same one, or one saved since).
  function replayJournal() {
    var names = [];
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key.indexOf(JOURNAL_PREFIX) === 0) names.push(key.substring(JOURNAL_PREFIX.length));
      }
    } catch (e) { return; }
    names.forEach(function (name) {
      var text = atob(localStorage.getItem(JOURNAL_PREFIX + name));
      var file = path + '/' + name;
      if (!NAME_PATTERN.test(name) || FS.analyzePath(file).exists) return forgetJournal([name]);
      var bytes = new Uint8Array(text.length);
      for (var j = 0; j < text.length; j++) bytes[j] = text.charCodeAt(j);
      FS.writeFile(file, bytes);
    });
    persist();
  }

  function mount(folder) {
    path = folder;
    // The game flushes every save (fsync), which would start a whole IndexedDB round trip
    // and wait for it: one that never ends when the tab is closing. The files are in memory
    // once written, and persist stores them at the game's next wait; only the first load
    // goes through IDBFS itself.
    var idbfsSync = IDBFS.syncfs;
    IDBFS.syncfs = function (mountPoint, populate, callback) {
      if (populate) return idbfsSync(mountPoint, populate, callback);
      callback(null);
    };
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    listen();
    return new Promise(function (resolve) {
      FS.syncfs(true, function (error) {
        if (error) report('Saved games are kept only until the page is closed: ' + error);
        persisted = savedFiles();
        changed(persisted);
        replayJournal();
        var told = early;
        early = null;
        told.forEach(mirror);
        resolve();
      });
    });
  }

  return {
    NAME_PATTERN: NAME_PATTERN,
    mount: mount,
    persist: persist,
    // The saved games by name; null before the folder is there.
    files: function () { return path === null ? null : savedFiles(); },
    read: function (name) { return FS.readFile(path + '/' + name); },
    write: function (name, bytes) {
      FS.writeFile(path + '/' + name, bytes);
      persist();
    },
    leave: function () { leaving = true; },
    // report(text) tells the player of a storage failure; changed(files) hears of every
    // change to the saved games, this tab's and the other tabs'.
    listen: function (onReport, onChanged) {
      report = onReport;
      changed = onChanged;
    },
  };
})();
