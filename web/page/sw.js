// Keeps the game's bundle so a later visit plays without a network. The cache is named after the
// bundle's build, so a new build replaces the old files at once.
"use strict";
var CACHE = "shuntling-@BUILD@";
var FILES = [
  "./", "index.html", "boot.js", "shuntling.js", "shuntling.wasm", "shuntling.data",
  "manifest.webmanifest", "icon-192.png", "icon-512.png",
  "fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf", "fonts/fontawesome-webfont.ttf", "shuntling-more.data",
  "assets/privacy.html",
];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (keys) {
    return Promise.all(keys.filter(function (k) { return k !== CACHE; })
      .map(function (k) { return caches.delete(k); }));
  }).then(function () { return self.clients.claim(); }));
});

// The bundle from the cache, anything else (driver scripts) from the network first.
self.addEventListener("fetch", function (event) {
  var url = new URL(event.request.url);
  if (event.request.method !== "GET" || url.origin !== location.origin) return;
  if (url.pathname.indexOf("/scripts/") !== -1) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(event.request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(event.request).then(function (response) {
        if (response.ok) cache.put(event.request, response.clone());
        return response;
      });
    });
  }));
});
