// The page's first load: everything the first frame needs asked for at once from index.html, the
// rest of the data after the first frame (sounds asked for before then play once it is in, a saved
// level still on its way holds the start), the service worker only once play opens, and the
// server's precompressed copies sent with their Content-Encoding.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const http = require("http");
const b = require("./browser.js");

const web = b.useBrowser();
const MORE = "shuntling-more.data";

// A fresh context whose page holds back the second data pack until release() is called.
async function heldPage(context) {
  const page = await context.newPage();
  await page.setViewport(b.PHONE);
  const seen = b.watchConsole(page);
  const held = [];
  let released = false;
  // The network's answers, not the service worker's (an earlier page of the context installed it).
  await page.setBypassServiceWorker(true);
  await page.setRequestInterception(true);
  page.on("request", (r) => {
    if (r.url().endsWith("/" + MORE) && !released) held.push(r);
    else r.continue();
  });
  const release = () => {
    released = true;
    for (const r of held.splice(0)) r.continue();
  };
  return { page, seen, release, held };
}

test("the sounds and later levels come after the first frame; music asked for before then starts once they are in", async () => {
  const context = await web.browser.createBrowserContext();
  const { page, seen, release, held } = await heldPage(context);
  await page.goto(web.server.url + "index.html");
  await b.waitState(page, (s) => s.canPlay, "play");
  for (let i = 0; i < 20 && held.length === 0; ++i) await new Promise((r) => setTimeout(r, 100));
  assert.ok(held.length > 0, "the second pack was asked for");
  const files = await page.evaluate(() => ({
    first: Module.FS.analyzePath("/Data/Level_1.json").exists,
    later: Module.FS.analyzePath("/Data/Level_11.json").exists,
    sounds: Module.FS.analyzePath("/assets/sounds").exists,
    ready: Module.shuntlingMoreReady,
  }));
  assert.deepStrictEqual(files, { first: true, later: false, sounds: false, ready: false });

  // A touch (on the title, away from the board and buttons) starts the sound; the music is asked for
  // while its file is not here yet.
  await page.touchscreen.tap(195, 60);
  await page.waitForFunction(() => Object.keys(Module.shuntlingAudio.voices).length > 0, { timeout: 10000 });
  assert.ok(await page.evaluate(() => Object.values(Module.shuntlingAudio.voices).every((v) => !v.source)),
    "no voice plays before its file is in");

  release();
  await page.waitForFunction(() => Module.shuntlingMoreReady, { timeout: 20000 });
  await page.waitForFunction(() => Object.values(Module.shuntlingAudio.voices).some((v) => v.source && v.source.loop),
    { timeout: 20000 });
  const later = await page.evaluate(() => Module.FS.analyzePath("/Data/Level_11.json").exists);
  assert.ok(later, "the later levels are in");
  assert.deepStrictEqual(seen.errors, [], "no console error");
  await context.close();
});

test("a saved stage whose level is in the second pack starts once the pack is in, on that level", async () => {
  const context = await web.browser.createBrowserContext();
  const first = await context.newPage();
  await first.setViewport(b.PHONE);
  await first.goto(web.server.url + "index.html");
  await b.waitState(first, (s) => s.canPlay, "play");
  // A player who has reached level 31: the stage written into the saved data as the game keeps it,
  // once the page is put away (the game saves what it holds as it pauses, and then writes no more).
  await first.evaluate(() => Module._shuntling_web_hidden(1));
  await first.evaluate(() => {
    const path = "/save/prefs.json";
    const prefs = Module.FS.analyzePath(path).exists ? JSON.parse(Module.FS.readFile(path, { encoding: "utf8" })) : {};
    prefs.CURRENT_STAGE = 30;
    Module.FS.writeFile(path, JSON.stringify(prefs));
  });
  await b.stored(first);
  await first.close();

  const { page, seen, release, held } = await heldPage(context);
  await page.goto(web.server.url + "index.html");
  await page.waitForFunction(() => window.Module && Module.calledRun, { timeout: 30000 });
  for (let i = 0; i < 10 && held.length === 0; ++i) await new Promise((r) => setTimeout(r, 100));
  assert.ok(held.length > 0, "the game asked for the second pack before starting");
  assert.strictEqual(await b.state(page), null, "the game waits for its level");
  release();
  const s = await b.waitState(page, (s) => s.canPlay, "play on the saved level");
  assert.strictEqual(s.stage, 30);
  assert.deepStrictEqual(seen.errors, [], "no console error");
  await context.close();
});

test("the first load asks for its files at once, the icon once, and the service worker only once play opens", async () => {
  const context = await web.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(b.PHONE);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  // With a round trip this long, a request made only once another one's answer is in starts late.
  await cdp.send("Network.emulateNetworkConditions", { offline: false, latency: 300, downloadThroughput: -1,
    uploadThroughput: -1 });
  const starts = [];
  cdp.on("Network.requestWillBeSent", (e) => starts.push({ name: new URL(e.request.url).pathname.slice(1), at: e.timestamp }));
  await page.evaluateOnNewDocument(() => {
    if (!navigator.serviceWorker) return;
    const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
    navigator.serviceWorker.register = (...args) => {
      window.workerRegisteredAt = performance.now();
      return register(...args);
    };
  });
  await page.goto(web.server.url + "index.html");
  await b.waitState(page, (s) => s.canPlay, "play", 120000);
  await page.waitForFunction(() => window.workerRegisteredAt !== undefined, { timeout: 30000 });
  const t = await page.evaluate(() => ({ play: Module.shuntlingTimes.play, worker: window.workerRegisteredAt }));
  assert.ok(t.worker >= t.play, "the service worker is registered once play opens: " + JSON.stringify(t));

  const page0 = starts.find((r) => r.name === "index.html").at;
  const round = ["boot.js", "shuntling.js", "shuntling.wasm", "shuntling.data", ...b.FONT_FILES];
  for (const name of round) {
    const r = starts.find((q) => q.name === name);
    assert.ok(r, name + " was asked for");
    // Started from index.html itself: within one round trip of the page's own request.
    assert.ok(r.at - page0 < 0.5, name + " asked for " + (r.at - page0).toFixed(2) + " s after the page");
  }
  assert.strictEqual(starts.filter((r) => r.name === "icon-192.png").length, 1, "the icon is fetched once");
  await context.close();
});

test("the server sends the brotli or gzip copy a browser takes, with its Content-Encoding", async () => {
  const get = (file, accept) => new Promise((resolve, reject) => {
    http.get(web.server.url + file, { headers: accept ? { "Accept-Encoding": accept } : {} }, (res) => {
      res.resume();
      res.on("end", () => resolve([res.statusCode, res.headers["content-encoding"] || null, res.headers["content-type"]]));
    }).on("error", reject);
  });
  const cases = [
    ["shuntling.wasm", "gzip, deflate, br", "br", "application/wasm"],
    ["shuntling.wasm", "gzip", "gzip", "application/wasm"],
    ["shuntling.js", "br;q=0, gzip", "gzip", "text/javascript"],
    ["fonts/DejaVuSans.ttf", "identity", null, "font/ttf"],
    ["shuntling.data", null, null, "application/octet-stream"],
    ["icon-192.png", "gzip, br", null, "image/png"],
  ];
  for (const [file, accept, encoding, type] of cases)
    assert.deepStrictEqual(await get(file, accept), [200, encoding, type], file + " for " + accept);
});
