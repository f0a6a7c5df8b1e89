// Runs inside the game's module before main: the saved-data folder over IndexedDB, and its mirror.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  Module.shuntlingStorageReady = false;
  // A driver page plays on a fresh save in memory and touches no stored data.
  if (typeof Module.shuntlingScript === "string") return;
  var warned = false;
  function warnOnce(what, err) {
    if (warned) return;
    warned = true;
    console.warn("Saved data: " + what + " (" + err + "); the game plays on from memory");
  }
  try {
    if (typeof indexedDB === "undefined") throw new Error("no IndexedDB");
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
  } catch (e) {
    warnOnce("the browser's storage cannot be opened", e);
    return;
  }
  addRunDependency("shuntling-save");
  FS.syncfs(true, function (err) {
    if (err) warnOnce("the browser's storage cannot be read", err);
    else Module.shuntlingStorageReady = true;
    removeRunDependency("shuntling-save");
  });
  // Mirrors the folder into IndexedDB; a change made while one is under way is mirrored after it.
  var busy = false, again = false;
  Module.shuntlingPersist = function () {
    if (!Module.shuntlingStorageReady) return;
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) warnOnce("the browser's storage is full or blocked", err);
      if (again) {
        again = false;
        Module.shuntlingPersist();
      } else if (Module.shuntlingSaved) {
        Module.shuntlingSaved();
      }
    });
  };
});
