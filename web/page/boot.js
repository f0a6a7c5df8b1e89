// Starts the game: its code, wasm, fonts and first data all at once (index.html has asked for them
// already), the game's main once the fonts and data are in (its text is drawn with those fonts), a
// driver script first when the address names one; after the first frame, the rest of the data
// (levels further on, the sounds); once play opens, the service worker that keeps it all offline.
(function () {
  "use strict";
  var status = document.getElementById("status");
  var params = new URLSearchParams(location.search);
  var scriptName = params.get("script");
  var fetches = window.shuntlingFetches || {};

  // A request index.html started, or a new one (a page from before it started them, say).
  function request(name) {
    var started = fetches[name];
    delete fetches[name];
    return (started || fetch(name)).then(function (r) {
      if (!r.ok) throw new Error(name + ": HTTP " + r.status);
      return r;
    });
  }

  // Writes a pack of data files (web/pack.js) into the game's file system.
  function unpack(buffer) {
    var bytes = new Uint8Array(buffer);
    var length = new DataView(buffer).getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
    var at = 4 + length;
    index.forEach(function (entry) {
      var file = entry[0], size = entry[1];
      var folder = file.substring(0, file.lastIndexOf("/"));
      if (folder) Module.FS.mkdirTree(folder);
      Module.FS.writeFile(file, bytes.subarray(at, at + size));
      at += size;
    });
  }
  function loadPack(name) {
    return request(name).then(function (r) { return r.arrayBuffer(); }).then(unpack);
  }

  // The rest of the data, asked for once the first frame is up (or sooner when the game needs a
  // level from it); tried again a little later while the network fails.
  var more = null, moreArrived;
  var moreData = new Promise(function (resolve) { moreArrived = resolve; });
  function loadMore() {
    if (more) return;
    more = loadPack("shuntling-more.data").then(function () {
      Module.shuntlingMoreReady = true;
      moreArrived();
    }, function (e) {
      console.warn("The game's sounds and later levels are not here yet (" + (e && e.message || e) + ")");
      setTimeout(function () { more = null; loadMore(); }, 5000);
    });
  }

  var worker = false;
  function registerWorker() {
    if (worker || !("serviceWorker" in navigator) || scriptName !== null || location.protocol === "file:") return;
    worker = true;
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("Offline play unavailable: " + e);
    });
  }

  var Module = (window.Module = {
    canvas: document.getElementById("canvas"),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    // Times count from the navigation's start.
    shuntlingTimes: { start: performance.now(), fromNavigation: true },
    shuntlingBench: params.has("bench"),
    shuntlingMoreData: moreData,
    shuntlingMoreReady: false,
    shuntlingLoadMore: loadMore,
    shuntlingFrame: function (frame, canPlay, ms) {
      var t = Module.shuntlingTimes;
      if (Module.shuntlingBench) (t.frames = t.frames || []).push(ms);
      if (!t.firstFrame) {
        t.firstFrame = performance.now();
        if (!t.message) status.style.display = "none";
        loadMore();
      }
      if (canPlay && !t.play) {
        t.play = performance.now();
        // Its install downloads the whole bundle again: not while the first one is still coming.
        registerWorker();
      }
    },
    shuntlingDriverDone: function (result) {
      document.getElementById("driver-result").textContent = result;
      status.style.display = "none";
    },
    shuntlingMessage: function (text) {
      status.textContent = text;
      status.style.display = "block";
      Module.shuntlingTimes.message = text;
    },
    shuntlingQuit: function () {
      status.textContent = "Shuntling has closed. Reload the page to play again.";
      status.style.display = "block";
      Module.canvas.style.visibility = "hidden";
    },
    onAbort: function (what) {
      status.textContent = "The game stopped: " + what;
      status.style.display = "block";
    },
    // The wasm index.html asked for, compiled as it streams in where the server names its type.
    instantiateWasm: function (imports, done) {
      request("shuntling.wasm").then(function (r) {
        var copy = r.clone();
        return (WebAssembly.instantiateStreaming ? WebAssembly.instantiateStreaming(r, imports) : Promise.reject())
          .catch(function () {
            return copy.arrayBuffer().then(function (b) { return WebAssembly.instantiate(b, imports); });
          });
      }).then(function (got) { done(got.instance, got.module); }, function (e) {
        fail("The game's code could not be loaded (" + (e && e.message || e) + ")");
      });
      return {};
    },
    preRun: [],
  });

  function fail(message) {
    console.error(message);
    status.textContent = message;
    status.style.display = "block";
    if (scriptName !== null)
      document.getElementById("driver-result").textContent = JSON.stringify({ status: 2, error: message });
  }
  // main waits for this (a file system to write into is there from the first preRun on).
  function before(name, promise) {
    Module.preRun.push(function () {
      Module.addRunDependency(name);
      promise().then(function () { Module.removeRunDependency(name); },
        function (e) { fail(String(e && e.message || e)); });
    });
  }

  var faces = [
    ["ShuntlingRegular", "fonts/DejaVuSans.ttf"],
    ["ShuntlingBold", "fonts/DejaVuSans-Bold.ttf"],
    ["ShuntlingIcons", "fonts/fontawesome-webfont.ttf"],
  ];
  var fonts = Promise.all(faces.map(function (f) {
    var face = new FontFace(f[0], "url(" + f[1] + ")");
    document.fonts.add(face);
    return face.load();
  }));
  fonts.catch(function () {});
  before("shuntling-fonts", function () { return fonts; });
  before("shuntling-data", function () { return loadPack("shuntling.data"); });

  var script = Promise.resolve(null);
  if (scriptName !== null) {
    // Only a plain file name from the page's own scripts folder.
    if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(scriptName)) {
      fail("Bad script name: " + scriptName);
      return;
    }
    script = fetch("scripts/" + scriptName, { cache: "no-store" }).then(function (r) {
      if (!r.ok) throw new Error("script " + scriptName + ": HTTP " + r.status);
      return r.text();
    });
    // A script may play any level: it starts with all the data in.
    loadMore();
    before("shuntling-more", function () { return moreData; });
  }

  // The game's code starts at once, or once a driver script is here (its first hooks look for it).
  script.then(function (text) {
    if (text !== null) Module.shuntlingScript = text;
    var tag = document.createElement("script");
    tag.src = "shuntling.js";
    tag.onerror = function () { fail("The game's code could not be loaded"); };
    document.body.appendChild(tag);
  }).catch(function (e) { fail(String(e && e.message || e)); });
})();
