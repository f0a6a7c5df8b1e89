// Installable and offline: the page offers a manifest with the pet icons, and once its service
// worker holds the bundle, a reload with the network gone (and the server stopped) still plays.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const path = require("path");
const b = require("./browser.js");

const DIST = process.env.SHUNTLING_WEB_DIST || path.join(__dirname, "../../build/web/dist");

test("a second visit plays with the network off", async () => {
  const server = await b.serve(DIST);
  const browser = await b.launch();
  try {
    const page = await browser.newPage();
    await page.setViewport(b.PHONE);
    const seen = b.watchConsole(page);
    await page.goto(server.url + "index.html");
    await b.waitState(page, (s) => s.canPlay, "play online");

    const manifest = await page.evaluate(async () => {
      const link = document.querySelector("link[rel=manifest]");
      return (await fetch(link.href)).json();
    });
    assert.strictEqual(manifest.name, "Shuntling");
    assert.strictEqual(manifest.orientation, "portrait");
    assert.ok(manifest.icons.some((i) => i.sizes === "512x512"));
    const icon = await page.evaluate(() => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve([img.naturalWidth, img.naturalHeight]);
      img.onerror = () => resolve(null);
      img.src = "icon-192.png";
    }));
    assert.deepStrictEqual(icon, [192, 192]);

    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
    await server.close();
    await page.setOfflineMode(true);
    await page.reload();
    const s = await b.waitState(page, (s) => s.canPlay, "play offline");
    assert.strictEqual(s.scene, "Game");
    assert.deepStrictEqual(seen.errors, [], "no console error");
  } finally {
    await browser.close();
  }
});
