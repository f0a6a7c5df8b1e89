// Runs inside the game's module before main: once this tab holds the save (one tab plays at a
// time), the saved-data folder is read from the page's storage; the game starts after that.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  Module.shuntlingStorageReady = false;
  // A driver page plays on a fresh save in memory and touches no stored data.
  if (typeof Module.shuntlingScript === "string") return;
  addRunDependency("shuntling-save");
  Module.shuntlingTabs.held.then(function (id) {
    return Module.shuntlingSave.open(id);
  }).then(function (ready) {
    Module.shuntlingStorageReady = ready;
    Module.shuntlingPersist = Module.shuntlingSave.persist;
    removeRunDependency("shuntling-save");
  });
});
