// The page's own ways in: the browser's back gesture and Escape as the back key, and a browser
// whose storage is blocked.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const b = require("./browser.js");

const web = b.useBrowser();

async function open(setup) {
  const context = await web.browser.createBrowserContext();
  return { context, ...(await b.openGame(context, web.server.url, setup)) };
}

const { tapButton } = b;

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

test("with the browser's storage blocked the game plays from memory and says so on screen", async () => {
  const { context, page, seen } = await open(() => {
    Object.defineProperty(window, "indexedDB", { get: () => undefined });
  });
  const s = await b.waitState(page, (s) => s.notice !== null, "the notice on screen");
  assert.strictEqual(s.scene, "Game");
  assert.match(s.notice, /^Your progress cannot be saved: this browser keeps no data/);
  assert.deepStrictEqual(s.notices, [s.notice], "said once");
  const warnings = seen.lines.filter((l) => l.startsWith("Saved data:"));
  assert.strictEqual(warnings.length, 1, warnings.join("\n"));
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
  const context = await web.browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : original.call(this, kind, ...rest);
    };
  });
  await page.goto(web.server.url + "index.html");
  await page.waitForFunction(() => document.getElementById("status").textContent.includes("cannot be shown"),
    { timeout: 30000 });
  const visible = await page.$eval("#status", (e) => getComputedStyle(e).display !== "none");
  assert.ok(visible);
  await context.close();
});

// The game's screen pixels to the page's CSS pixels.
const cssOf = (p) => ({ x: p[0] / b.PHONE_PIXELS, y: p[1] / b.PHONE_PIXELS });

test("the first finger is the pointer: a second finger moves nothing; the mouse drags too", async () => {
  const { context, page, seen } = await open();
  let s = await b.state(page);
  // The dump's screen step of one cell along x (both pets' blocks slide along x).
  const step = s.blocks[0].cell, stepRight = s.blocks[1].cell;
  const start0 = s.blocks[0].pos[0], start1 = s.blocks[1].pos[0];
  const a = cssOf(s.blocks[0].screen), c = cssOf(s.blocks[1].screen);
  const cdp = await page.createCDPSession();
  const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  await touch("touchStart", [{ x: a.x, y: a.y, id: 0 }]);
  await touch("touchStart", [{ x: a.x, y: a.y, id: 0 }, { x: c.x, y: c.y, id: 1 }]);
  for (let i = 1; i <= 12; ++i) {
    const f = (1.8 * i) / 12, g = (2.8 * i) / 12;
    await touch("touchMove", [
      { x: a.x + (step[0] * f) / b.PHONE_PIXELS, y: a.y + (step[1] * f) / b.PHONE_PIXELS, id: 0 },
      { x: c.x + (stepRight[0] * g) / b.PHONE_PIXELS, y: c.y + (stepRight[1] * g) / b.PHONE_PIXELS, id: 1 },
    ]);
  }
  await touch("touchEnd", []);
  s = await b.waitState(page, (s) => !s.blocks.some((k) => k.moving) && s.blocks[0].pos[0] !== start0,
    "the first finger's block moved");
  assert.ok(s.blocks[0].pos[0] >= start0 + 2, "the first pet reached its exit: " + s.blocks[0].pos[0]);
  assert.strictEqual(s.blocks[1].pos[0], start1, "the second finger's block stayed");

  // The mouse is the same pointer.
  const m = cssOf(s.blocks[1].screen);
  await page.mouse.move(m.x, m.y);
  await page.mouse.down();
  for (let i = 1; i <= 12; ++i)
    await page.mouse.move(m.x + (stepRight[0] * 2.8 * i) / 12 / b.PHONE_PIXELS, m.y + (stepRight[1] * 2.8 * i) / 12 / b.PHONE_PIXELS);
  await page.mouse.up();
  s = await b.waitState(page, (s) => s.screens.clear, "the clear panel after the mouse drag", 30000);
  assert.deepStrictEqual(seen.errors, []);
  await context.close();
});

test("a lost GL context (as phones do) is rebuilt and the game draws again", async () => {
  const { context, page, seen } = await open();
  await page.evaluate(() => {
    window.loseGl = Module.canvas.getContext("webgl2").getExtension("WEBGL_lose_context");
    window.loseGl.loseContext();
  });
  await page.waitForFunction(() => true);
  const lost = () => seen.lines.some((l) => l.includes("GL context was lost"));
  for (let i = 0; i < 100 && !lost(); ++i) await new Promise((r) => setTimeout(r, 50));
  assert.ok(lost(), "the loss is noticed");
  await page.evaluate(() => window.loseGl.restoreContext());
  const back = () => seen.lines.some((l) => l.includes("drawing again"));
  for (let i = 0; i < 100 && !back(); ++i) await new Promise((r) => setTimeout(r, 50));
  assert.ok(back(), "the renderer is rebuilt");
  // Frames go on being drawn (a frame number that moves) and nothing went wrong on the way.
  const f0 = (await b.state(page)).frame;
  await b.waitState(page, (s) => s.frame > f0 + 10, "more frames");
  const shot = await page.screenshot({ encoding: "base64" });
  assert.ok(shot.length > 20000, "the page shows more than a blank canvas");
  assert.deepStrictEqual(seen.errors, []);
  await context.close();
});

test("the game keeps clear of the screen's safe-area insets (a notch, a home bar)", async () => {
  const context = await web.browser.createBrowserContext();
  // A failed check closes the page too, so its game does not run on beside the next tests.
  try {
    await keepsClear(context);
  } finally {
    await context.close();
  }
});

async function keepsClear(context) {
  const page = await context.newPage();
  await page.setViewport(b.PHONE);
  const seen = b.watchConsole(page);
  const cdp = await page.createCDPSession();
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34 } });
  await page.goto(web.server.url + "index.html");
  await b.waitState(page, (s) => s.canPlay, "play");
  // The game draws over the whole screen, under the notch and the home bar too.
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, right: r.right, bottom: r.bottom,
      width: Module.canvas.width, height: Module.canvas.height };
  });
  const W = 390 * b.PHONE_PIXELS, H = 844 * b.PHONE_PIXELS;
  assert.deepStrictEqual(box, { left: 0, top: 0, right: 390, bottom: 844, width: W, height: H });
  // Its controls keep to the rectangle clear of the insets, in the canvas's pixels.
  const shownOf = (s) => Object.entries(s.widgets).filter(([, w]) => w.shown);
  const insideOf = (safe) => ([, w]) =>
    w.rect[0] >= safe[0] && w.rect[1] >= safe[1] && w.rect[2] <= safe[2] && w.rect[3] <= safe[3];
  const settled = (safe, size = [W, H]) => async (what) => {
    let s = null;
    try {
      s = await b.waitState(page, (s) => s.canPlay && String(s.screen.safe) === String(safe) &&
        String([s.screen.w, s.screen.h]) === String(size) &&
        shownOf(s).some(([name]) => name === "HomeButton") && shownOf(s).every(insideOf(safe)), what);
    } catch (e) {
      s = await b.waitState(page, () => true, "any state");
    }
    assert.deepStrictEqual(s.screen.safe, safe, "the layout's safe rectangle");
    assert.deepStrictEqual([s.screen.w, s.screen.h], size);
    const shown = shownOf(s);
    assert.ok(shown.some(([name]) => name === "HomeButton"), "the home button is shown");
    for (const entry of shown)
      assert.ok(insideOf(safe)(entry), entry[0] + " lies inside the safe area " + safe + ": " + entry[1].rect);
  };
  await settled([0, 47 * b.PHONE_PIXELS, W, (844 - 34) * b.PHONE_PIXELS])("the title's buttons in, clear of the notch");
  // Insets that change while the game runs (a phone turned, a bar shown) reach the layout too.
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 20, bottom: 60 } });
  await settled([0, 20 * b.PHONE_PIXELS, W, (844 - 60) * b.PHONE_PIXELS])("the buttons moved to the new insets");
  // Turned on its side, the notch is at one side only; each edge is its own.
  await page.setViewport({ ...b.PHONE, width: 844, height: 390 });
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { left: 47, bottom: 21 } });
  await settled([47 * b.PHONE_PIXELS, 0, 844 * b.PHONE_PIXELS, (390 - 21) * b.PHONE_PIXELS], [H, W])("the buttons clear of a notch at the left");
  assert.deepStrictEqual(seen.errors, []);
}

test("the privacy button opens the privacy page shipped with the game in a new window", async () => {
  const { context, page, seen } = await open(() => {
    window.openedUrls = [];
    window.open = (url, target, features) => {
      window.openedUrls.push([url, target, features]);
      return null;
    };
  });
  await tapButton(page, "PrivacyButton");
  await page.waitForFunction(() => window.openedUrls.length > 0, { timeout: 10000 });
  const [[url, target, features]] = await page.evaluate(() => window.openedUrls);
  assert.strictEqual(url, web.server.url + "assets/privacy.html");
  const page2 = await context.newPage();
  const response = await page2.goto(url);
  assert.strictEqual(response.status(), 200);
  assert.match(await page2.content(), /[Pp]rivacy/);
  assert.strictEqual(target, "_blank");
  assert.strictEqual(features, "noopener");
  assert.deepStrictEqual(seen.errors, []);
  await context.close();
});

test("time away in a hidden page counts for the daily reward", async () => {
  const { context, page, seen } = await open();
  await page.evaluate(() => window.dispatchEvent(new Event("pagehide")));
  // The page is away for 40 minutes (its clock moved on; no frame runs meanwhile).
  await page.evaluate(() => {
    const realNow = Date.now.bind(Date);
    Date.now = () => realNow() + 40 * 60 * 1000;
    window.dispatchEvent(new Event("pageshow"));
  });
  const s = await b.waitState(page, (s) => s.screens.daily, "the daily reward panel", 15000);
  assert.strictEqual(s.screens.daily, true);
  assert.deepStrictEqual(seen.errors, []);
  await context.close();
});
