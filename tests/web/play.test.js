// The web bundle in a phone-shaped headless chromium: played with touch drags as a player would,
// and its saved data kept across a reload.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const b = require("./browser.js");
const { tap, dragBlock } = require("./touch.js");

const web = b.useBrowser();

test("level 1 played with touch on a phone, then kept across a reload", async () => {
  const page = await web.browser.newPage();
  await page.setViewport(b.PHONE);
  const seen = b.watchConsole(page);
  await page.evaluateOnNewDocument(() => { window.shuntlingDrawnText = []; });
  await page.goto(web.server.url + "index.html");
  let s = await b.waitState(page, (s) => s.canPlay && s.screens.title, "play on level 1");
  assert.strictEqual(s.stage, 0);
  assert.strictEqual(s.coins, 0);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepStrictEqual(canvas, [390 * 2, 844 * 2], "a devicePixelRatio-3 phone's canvas is drawn at twice its CSS pixels");

  // A setting changed on the title screen is saved like the rest.
  await tap(page, s.buttons.MusicButton);
  s = await b.waitState(page, (s) => Object.keys(s.prefs).length > 0, "the music setting saved");
  const musicPrefs = s.prefs;

  await dragBlock(page, 0, 2);
  s = await b.waitState(page, (s) => s.screens.play && !s.blocks[0].moving, "the first pet moved");
  // The first touch started the sound, and the game's clips decode from the bundle.
  await page.waitForFunction(() => Module.shuntlingAudio.ctx.state === "running", { timeout: 10000 });
  const sounds = await page.evaluate(async () => {
    const names = Object.keys(Module.shuntlingAudio.buffers);
    const decoded = await Promise.all(names.map((n) => Module.shuntlingAudio.buffers[n].then((b) => b.duration > 0)));
    return { names, decoded };
  });
  assert.ok(sounds.names.length > 0, "sounds were played");
  assert.ok(sounds.decoded.every((d) => d), "every sound decoded: " + sounds.names.join(", "));
  await dragBlock(page, 1, 3);
  s = await b.waitState(page, (s) => s.screens.clear, "the clear panel", 30000);
  assert.strictEqual(s.stage, 1);

  // The rating prompt may open over the clear panel first; it is put off as a player would.
  s = await b.waitState(page, (s) => s.buttons.NextButton, "the Next button");
  for (let i = 0; i < 20 && s.coins !== 50; ++i) {
    const close = Object.keys(s.buttons).find((n) => /^Overlay.*(Later|Close)/.test(n));
    await tap(page, close ? s.buttons[close] : s.buttons.NextButton);
    await new Promise((r) => setTimeout(r, 300));
    s = await b.state(page);
  }
  s = await b.waitState(page, (s) => s.coins === 50, "50 coins");
  // The plug-in's analytics reach the console as JSON lines.
  const events = seen.lines.filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
  assert.ok(events.some((e) => JSON.stringify(e).includes("CLEAR_LEVEL_0")), "the clear is reported");
  s = await b.waitState(page, (s) => s.canPlay && s.stage === 1 && !s.screens.clear, "level 2 in play");
  // Saved data reaches the browser's storage after the frame that changed it.
  await page.waitForFunction(() => Module.shuntlingStorageReady, { timeout: 10000 });
  await new Promise((r) => setTimeout(r, 500));

  // Every caption drawn on the way (the clear panel's moves and par among them) has its glyphs in the
  // bundle's cut-down fonts.
  const faces = b.FONT_FILES.map((f) => b.fontCodepoints(require("path").join(b.DIST, f)));
  const drawn = await page.evaluate(() => window.shuntlingDrawnText);
  assert.ok(drawn.some(([, text]) => /Par/.test(text)), "the clear panel's summary was drawn");
  const lacking = drawn.filter(([face, text]) => [...text].some((ch) => !faces[face].has(ch.codePointAt(0))));
  assert.deepStrictEqual(lacking, [], "captions drawn with glyphs the fonts lack");

  const saved = (await b.state(page)).prefs;
  for (const [key, value] of Object.entries(musicPrefs)) assert.deepStrictEqual(saved[key], value, key);

  await page.reload();
  s = await b.waitState(page, (s) => s.canPlay, "play after the reload");
  assert.strictEqual(s.coins, 50, "coins kept");
  assert.strictEqual(s.stage, 1, "stage kept");
  assert.deepStrictEqual(s.prefs, saved, "every saved value kept (settings, best result, daily clock...)");
  assert.deepStrictEqual(seen.errors, [], "no console error");
  await page.close();
});
