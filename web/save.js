// Runs inside the game's module: the saved-data folder (/save, in memory) kept in the page's
// IndexedDB. A file the game replaced is stored whole; a file it appended to (analytics) gets only
// its new bytes, as one more record, so an event never rewrites what is stored. Every write is a
// strict transaction (on disk when it completes) that first checks this tab still owns the save,
// so a tab that lost it to another can never write over the other's progress.
Module.shuntlingSave = (function () {
  "use strict";
  var DB_NAME = "shuntling-save", STORE = "files", FOLDER = "/save";
  // Where the builds before kept the folder (emscripten's IDBFS, named after the mount point).
  var OLD_DB = "/save", OLD_STORE = "FILE_DATA";
  // Keys: a file's name holds its bytes, "<name>\x01<seq>" each piece appended after them, in order.
  var PIECE = "\x01", PIECE_END = "\x02";
  var OWNER = "\x00owner";  // the id of the tab that last took the save
  var NAME = /^[^\/\x00-\x1f]+$/;

  var db = null, owner = "", writable = false, readOnly = false;
  var marks = {};  // what is stored of each file: {ino, size, time, seq}
  var busy = false, again = false, waiters = [];
  var told = {};

  // Said once on screen (the page hands it to the game) and in the console.
  function tell(text) {
    if (told[text]) return;
    told[text] = true;
    console.warn("Saved data: " + text);
    (Module.shuntlingNotices = Module.shuntlingNotices || []).push(text);
  }
  function reasonOf(e) {
    return String((e && (e.name || e.message)) || e);
  }

  function promised(request) {
    return new Promise(function (resolve, reject) {
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { reject(request.error); };
    });
  }
  function finished(tx) {
    return new Promise(function (resolve, reject) {
      tx.oncomplete = function () { resolve(); };
      tx.onabort = function () { reject(tx.error || new Error("AbortError")); };
    });
  }
  function pieces(name) {
    return IDBKeyRange.bound(name + PIECE, name + PIECE_END, false, true);
  }
  function pad(n) {
    return ("000000000" + n).slice(-10);
  }
  function bytesOf(value) {
    var c = value && typeof value === "object" ? value.contents : undefined;
    if (c instanceof Uint8Array) return c;
    if (c instanceof ArrayBuffer) return new Uint8Array(c);
    return null;
  }
  function joined(parts) {
    var size = 0, at = 0;
    parts.forEach(function (p) { size += p.length; });
    var all = new Uint8Array(size);
    parts.forEach(function (p) { all.set(p, at); at += p.length; });
    return all;
  }
  // What a bad record held, kept readable beside the save.
  function described(value) {
    var text;
    try {
      text = JSON.stringify(value);
    } catch (e) {
      text = undefined;
    }
    return new TextEncoder().encode(text === undefined ? String(value) : text);
  }

  // The files of the builds before, once, when this store has never held anything.
  function oldFiles() {
    var listed = indexedDB.databases ? indexedDB.databases() : Promise.resolve(null);
    return listed.then(function (dbs) {
      if (dbs && !dbs.some(function (d) { return d.name === OLD_DB; })) return null;
      return promised(indexedDB.open(OLD_DB)).then(function (old) {
        if (!old.objectStoreNames.contains(OLD_STORE)) {
          old.close();
          return null;
        }
        var store = old.transaction([OLD_STORE], "readonly").objectStore(OLD_STORE);
        return Promise.all([promised(store.getAllKeys()), promised(store.getAll())]).then(function (got) {
          old.close();
          var files = {};
          got[0].forEach(function (key, i) {
            var name = typeof key === "string" && key.indexOf(FOLDER + "/") === 0 ? key.slice(FOLDER.length + 1) : "";
            var bytes = bytesOf(got[1][i]);
            if (NAME.test(name) && bytes) files[name] = bytes;
          });
          return files;
        });
      });
    }).catch(function (e) {
      console.warn("Saved data: the older store could not be read (" + reasonOf(e) + ")");
      return null;
    });
  }

  // Takes the save for this tab and reads it into the folder. True when the game can keep its data
  // here; false when it must play from memory (the reason told).
  function open(id) {
    owner = id;
    try {
      FS.mkdir(FOLDER);
    } catch (e) {
      // There already.
    }
    if (typeof indexedDB === "undefined" || !indexedDB) {
      tell("Your progress cannot be saved: this browser keeps no data for the page (no IndexedDB). " +
        "The game plays on, but what you earn goes when the page closes.");
      return Promise.resolve(false);
    }
    var opening;
    try {
      opening = promised((function () {
        var request = indexedDB.open(DB_NAME, 1);
        request.onupgradeneeded = function () { request.result.createObjectStore(STORE); };
        return request;
      })());
    } catch (e) {
      opening = Promise.reject(e);
    }
    return opening.then(function (opened) {
      db = opened;
      // A newer build's tab upgrading the store: this one lets go rather than block it.
      db.onversionchange = function () {
        db.close();
        writable = false;
      };
      var readAll = function (mode) {
        var tx = db.transaction([STORE], mode, { durability: "strict" });
        var store = tx.objectStore(STORE);
        if (mode === "readwrite") store.put(owner, OWNER);
        var read = Promise.all([promised(store.getAllKeys()), promised(store.getAll())]);
        return Promise.all([read, finished(tx)]).then(function (got) { return got[0]; });
      };
      // Storage that takes no more (full) still shows the player their progress; nothing is
      // written this run, since the save was not taken for this tab.
      return Promise.resolve("readwrite").then(readAll).catch(function (e) {
        failed(e);
        readOnly = true;
        return readAll("readonly");
      });
    }, function (e) {
      tell("Your progress cannot be saved: the browser does not let the page keep data (" + reasonOf(e) +
        "). The game plays on, but what you earn goes when the page closes.");
      throw null;
    }).then(function (got) {
      var keys = got[0], values = got[1];
      var files = {}, bad = [], empty = true;
      keys.forEach(function (key, i) {
        if (typeof key !== "string" || key.charAt(0) === "\x00") return;
        empty = false;
        var cut = key.indexOf(PIECE);
        var name = cut < 0 ? key : key.slice(0, cut);
        if (!NAME.test(name)) return;
        var bytes = bytesOf(values[i]);
        if (!bytes) {
          bad.push({ key: key, name: name, value: values[i] });
          return;
        }
        var file = files[name] || (files[name] = { parts: [], seq: 0 });
        file.parts.push(bytes);
        if (cut >= 0) file.seq = Math.max(file.seq, parseInt(key.slice(cut + 1), 10) || 0);
      });
      return (empty ? oldFiles() : Promise.resolve(null)).then(function (old) {
        var migrated = [];
        if (old) Object.keys(old).forEach(function (name) {
          files[name] = { parts: [old[name]], seq: 0 };
          migrated.push(name);
        });
        return (readOnly ? Promise.resolve() : setAside(bad, keys)).then(function () {
          Object.keys(files).forEach(function (name) {
            var bytes = joined(files[name].parts);
            FS.writeFile(FOLDER + "/" + name, bytes);
            var st = FS.stat(FOLDER + "/" + name);
            marks[name] = { ino: st.ino, size: st.size, time: st.mtime.getTime(), seq: files[name].seq,
              hash: fnv(bytes, 0, bytes.length) };
          });
          // The older store's files go into this one at the first write (none of them is marked).
          migrated.forEach(function (name) { delete marks[name]; });
          writable = !readOnly;
          if (migrated.length) persist();
          return true;
        });
      });
    }).catch(function (e) {
      if (e !== null)
        tell("Your saved data cannot be read (" + reasonOf(e) +
          "). The game plays on without saving, so nothing is written over it.");
      writable = false;
      return false;
    });
  }

  // A record that is not a file's bytes would stop every later start; like a damaged file on the
  // desktop it is moved aside under "<name>.corrupt-N", what it held kept, and the rest reads.
  function setAside(bad, keys) {
    if (!bad.length) return Promise.resolve();
    var taken = {};
    keys.forEach(function (k) { taken[k] = true; });
    var tx = db.transaction([STORE], "readwrite", { durability: "strict" });
    var store = tx.objectStore(STORE);
    bad.forEach(function (b) {
      var n = 1;
      while (taken[b.name + ".corrupt-" + n]) ++n;
      var aside = b.name + ".corrupt-" + n;
      taken[aside] = true;
      store.put({ contents: described(b.value) }, aside);
      store.delete(b.key);
      console.warn("Saved data: the stored record '" + b.key.replace(PIECE, "#") + "' is not a file's bytes; " +
        "set aside as '" + aside + "'");
    });
    return finished(tx);
  }

  // FNV-1a over bytes[from, to), going on from `h`: what a file held up to its mark.
  function fnv(bytes, from, to, h) {
    h = h === undefined ? 0x811c9dc5 : h;
    for (var i = from; i < to; ++i) h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
    return h;
  }

  // The folder against what is stored: the records to write, and the marks once they are.
  function changes() {
    var now = {}, list = [];
    FS.readdir(FOLDER).forEach(function (name) {
      if (!NAME.test(name) || name === "." || name === "..") return;
      var path = FOLDER + "/" + name, st;
      try {
        st = FS.stat(path);
      } catch (e) {
        return;
      }
      if (!FS.isFile(st.mode)) return;
      var mark = marks[name], time = st.mtime.getTime();
      if (mark && mark.ino === st.ino && mark.size === st.size && mark.time === time) {
        now[name] = mark;
        return;
      }
      // The store replaces a file by renaming a new one over it (a new inode); the line files only
      // grow in place, so the same inode grown, with the bytes up to the mark as they were, is an
      // append of the bytes past it. A file rewritten in place (truncated, then written longer) has
      // other bytes before the mark and is stored whole.
      var bytes = FS.readFile(path);
      if (mark && mark.ino === st.ino && bytes.length > mark.size && fnv(bytes, 0, mark.size) === mark.hash) {
        list.push({ name: name, piece: mark.seq + 1, bytes: bytes.slice(mark.size) });
        now[name] = { ino: st.ino, size: bytes.length, time: time, seq: mark.seq + 1,
          hash: fnv(bytes, mark.size, bytes.length, mark.hash) };
      } else {
        list.push({ name: name, bytes: bytes });
        now[name] = { ino: st.ino, size: bytes.length, time: time, seq: 0, hash: fnv(bytes, 0, bytes.length) };
      }
    });
    Object.keys(marks).forEach(function (name) {
      if (!now[name]) list.push({ name: name, gone: true });
    });
    return { list: list, marks: now };
  }

  function failed(e) {
    if (e && e.name === "QuotaExceededError")
      tell("Your progress cannot be saved: the browser's storage for the page is full. " +
        "The game plays on and saves again once there is room.");
    else
      tell("Your progress cannot be saved: the browser's storage refused it (" + reasonOf(e) + ").");
  }

  // Stores what changed in the folder; a change made while a write is under way follows it.
  function persist() {
    if (!writable) return settle();
    if (busy) {
      again = true;
      return;
    }
    var found = changes();
    if (!found.list.length) return settle();
    var tx, store, lost = false, refused = null;
    try {
      tx = db.transaction([STORE], "readwrite", { durability: "strict" });
      store = tx.objectStore(STORE);
    } catch (e) {
      failed(e);  // the connection was closed under the page (its data cleared, say)
      return settle();
    }
    busy = true;
    store.get(OWNER).onsuccess = function (e) {
      if (e.target.result !== owner) {
        lost = true;
        tx.abort();
        return;
      }
      try {
        found.list.forEach(function (c) {
          if (c.piece) {
            store.put({ contents: c.bytes }, c.name + PIECE + pad(c.piece));
            return;
          }
          store.delete(pieces(c.name));
          if (c.gone) store.delete(c.name);
          else store.put({ contents: c.bytes }, c.name);
        });
      } catch (err) {
        refused = err;
        tx.abort();
      }
    };
    finished(tx).then(function () {
      marks = found.marks;
    }, function (e) {
      if (lost) {
        writable = false;
        if (Module.shuntlingTabs) Module.shuntlingTabs.lost();
      } else {
        failed(refused || e);  // the marks stay, so the next write tries the same change again
      }
    }).then(function () {
      busy = false;
      if (again) {
        again = false;
        persist();
      } else {
        settle();
      }
    });
  }

  function settle() {
    if (busy) return;
    var done = waiters;
    waiters = [];
    done.forEach(function (resolve) { resolve(); });
  }

  // Resolves once everything the folder holds now is stored (or cannot be).
  function flush() {
    return new Promise(function (resolve) {
      waiters.push(resolve);
      persist();
    });
  }

  // Asks the browser not to evict the save when space runs short (once a run).
  var kept = false;
  function keep() {
    if (kept || !writable) return;
    kept = true;
    if (navigator.storage && navigator.storage.persist)
      navigator.storage.persist().catch(function (e) { console.warn("Saved data: persist() " + reasonOf(e)); });
  }

  return {
    open: open,
    persist: persist,
    flush: flush,
    // Nothing more is written from this tab.
    stop: function () { writable = false; },
    keep: keep,
  };
})();
