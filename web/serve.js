// Serves the web bundle: node web/serve.js DIST [HOST] [PORT]; prints the address to open.
"use strict";
const { serve } = require("../tests/web/browser.js");
const [dist, host = "127.0.0.1", port = "8080"] = process.argv.slice(2);
serve(dist, Number(port), host).then((s) => {
  console.log("Shuntling is served at " + s.url + " (Ctrl+C stops)");
  if (host === "0.0.0.0") console.log("On a phone on the same network, open http://<this machine's address>:" +
    new URL(s.url).port + "/");
});
