// The page's own ways in: the browser's back gesture and Escape as the back key, and a browser
// whose storage is blocked.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const path = require("path");
const b = require("./browser.js");

const DIST = process.env.SHUNTLING_WEB_DIST || path.join(__dirname, "../../build/web/dist");
let server, browser;
before(async () => {
  server = await b.serve(DIST);
  browser = await b.launch();
});
after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function open(setup) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(b.PHONE);
  if (setup) await page.evaluateOnNewDocument(setup);
  const seen = b.watchConsole(page);
  await page.goto(server.url + "index.html");
  await b.waitState(page, (s) => s.canPlay, "play");
  return { context, page, seen };
}

async function tapButton(page, name) {
  const s = await b.waitState(page, (s) => s.buttons[name], name);
  const [x, y] = s.buttons[name].map((v) => v / b.PHONE.deviceScaleFactor);
  await page.touchscreen.tap(x, y);
}

test("the back gesture and Escape open the exit dialog; Cancel keeps playing", async () => {
  const { context, page, seen } = await open();
  const before = page.url();
  await page.goBack();
  let s = await b.waitState(page, (s) => s.dialog && s.dialog.title === "Exit", "the exit dialog");
  assert.strictEqual(page.url(), before, "the page stays");
  await tapButton(page, "DialogPositiveButton");  // Cancel
  s = await b.waitState(page, (s) => s.dialog === null, "the dialog closed");
  assert.strictEqual(s.quit, false);

  await page.keyboard.press("Escape");
  s = await b.waitState(page, (s) => s.dialog && s.dialog.title === "Exit", "the exit dialog again");
  await tapButton(page, "DialogNegativeButton");  // Exit
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("closed"),
    { timeout: 10000 });
  assert.deepStrictEqual(seen.errors, []);
  await context.close();
});

test("with the browser's storage blocked the game plays from memory and says so once", async () => {
  const { context, page, seen } = await open(() => {
    Object.defineProperty(window, "indexedDB", { get: () => undefined });
  });
  const s = await b.state(page);
  assert.strictEqual(s.scene, "Game");
  const warnings = seen.lines.filter((l) => l.startsWith("Saved data:"));
  assert.strictEqual(warnings.length, 1, warnings.join("\n"));
  assert.match(warnings[0], /plays on from memory/);
  assert.deepStrictEqual(seen.errors, []);
  await context.close();
});

test("a page sent away pauses the game and its sound; shown again, both go on", async () => {
  const { context, page, seen } = await open();
  await page.touchscreen.tap(5, 420);  // a gesture, so sound may start
  await page.waitForFunction(() => Module.shuntlingAudio.ctx.state === "running", { timeout: 10000 });
  await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
  await page.waitForFunction(() => Module.shuntlingAudio.paused && Module.shuntlingAudio.ctx.state === "suspended",
    { timeout: 10000 });
  await page.evaluate(() => window.dispatchEvent(new Event("pageshow")));
  await page.waitForFunction(() => !Module.shuntlingAudio.paused && Module.shuntlingAudio.ctx.state === "running",
    { timeout: 10000 });
  const s = await b.state(page);
  assert.strictEqual(s.scene, "Game");
  assert.deepStrictEqual(seen.errors, []);
  await context.close();
});

test("without WebGL 2 the page says why instead of staying blank", async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : original.call(this, kind, ...rest);
    };
  });
  await page.goto(server.url + "index.html");
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("cannot be shown"),
    { timeout: 30000 });
  const visible = await page.$eval("#status", (e) => getComputedStyle(e).display !== "none");
  assert.ok(visible);
  await context.close();
});
