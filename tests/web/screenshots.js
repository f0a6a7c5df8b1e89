// Takes the web build's screenshots for the docs: node tests/web/screenshots.js [OUT_FOLDER]
"use strict";
const path = require("path");
const b = require("./browser.js");
const DIST = process.env.SHUNTLING_WEB_DIST || path.join(__dirname, "../../build/web/dist");
const OUT = process.argv[2] || path.join(__dirname, "../../docs");

(async () => {
  const server = await b.serve(DIST);
  const browser = await b.launch();
  try {
    for (const [name, viewport] of [
      ["screenshot-web-phone.png", { ...b.PHONE, deviceScaleFactor: 1 }],
      ["screenshot-web-desktop.png", { width: 1280, height: 720, deviceScaleFactor: 1 }],
    ]) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(viewport);
      await page.goto(server.url + "index.html");
      await b.waitState(page, (s) => s.canPlay && !s.blocks.some((k) => k.moving), "play");
      await new Promise((r) => setTimeout(r, 500));
      await page.screenshot({ path: path.join(OUT, name) });
      console.log("Saved " + path.join(OUT, name));
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
})();
