// Starts the game: fonts first (the game's text is drawn with them), a driver script when the
// address names one, then the module.
(function () {
  "use strict";
  var status = document.getElementById("status");
  var params = new URLSearchParams(location.search);
  var scriptName = params.get("script");
  var started = performance.now();

  var Module = (window.Module = {
    canvas: document.getElementById("canvas"),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    shuntlingTimes: { start: started },
    shuntlingBench: params.has("bench"),
    shuntlingFrame: function (frame, canPlay, ms) {
      var t = Module.shuntlingTimes;
      if (Module.shuntlingBench) (t.frames = t.frames || []).push(ms);
      if (!t.firstFrame) {
        t.firstFrame = performance.now() - started;
        if (!t.message) status.style.display = "none";
      }
      if (canPlay && !t.play) t.play = performance.now() - started;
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
  });

  function fail(message) {
    console.error(message);
    status.textContent = message;
    if (scriptName !== null)
      document.getElementById("driver-result").textContent = JSON.stringify({ status: 2, error: message });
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
  }

  Promise.all([fonts, script]).then(function (got) {
    if (got[1] !== null) Module.shuntlingScript = got[1];
    var tag = document.createElement("script");
    tag.src = "shuntling.js";
    tag.onerror = function () { fail("The game's code could not be loaded"); };
    document.body.appendChild(tag);
  }).catch(function (e) { fail(String(e && e.message || e)); });

  if ("serviceWorker" in navigator && scriptName === null && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("Offline play unavailable: " + e);
    });
  }
})();
