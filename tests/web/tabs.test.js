// One tab plays at a time: a second tab waits behind a card, "Play here" moves the game with all
// that was earned, and a tab that closes or crashes while it plays keeps what it saved.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const b = require("./browser.js");

const web = b.useBrowser();

// The tab the player looks at; the others are hidden, and a hidden page draws no frames.
async function look(page) {
  await page.bringToFront();
  return page;
}

async function openTab(context, setup) {
  const page = await context.newPage();
  await page.setViewport(b.PHONE);
  if (setup) await page.evaluateOnNewDocument(setup);
  const seen = b.watchConsole(page);
  await page.goto(web.server.url + "index.html");
  await look(page);
  return { page, seen };
}

// The tab card as the player sees it: null when none is shown.
async function card(page) {
  return page.evaluate(() => {
    const c = document.getElementById("tabs-card");
    if (!c || getComputedStyle(c).display === "none") return null;
    const button = c.querySelector("button");
    return { state: c.dataset.state, text: c.querySelector("p").textContent,
      button: getComputedStyle(button).display !== "none" };
  });
}

async function waitCard(page, state) {
  await page.waitForFunction((state) => {
    const c = document.getElementById("tabs-card");
    return c && getComputedStyle(c).display !== "none" && c.dataset.state === state;
  }, { timeout: 60000, polling: 100 }, state);  // timers: a hidden page has no animation frames
  return card(page);
}

async function tapPlayHere(page) {
  const box = await page.evaluate(() => {
    const r = document.querySelector("#tabs-card button").getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.touchscreen.tap(box.x, box.y);
}

const { tapButton, stored } = b;

const playing = (page) => b.waitState(page, (s) => s.canPlay, "play");

test("a second tab waits behind a card; Play here moves the game and all that was earned", async () => {
  const context = await web.browser.createBrowserContext();
  try {
    const a = await openTab(context);
    let s = await playing(a.page);
    assert.strictEqual(await card(a.page), null, "the first tab plays at once");
    await tapButton(a.page, "MusicButton");
    await b.clearLevel1(a.page);
    s = await b.waitState(a.page, (s) => s.screens.clear, "the clear panel", 30000);
    const music = s.prefs.MUSIC;

    const t = await openTab(context);
    assert.deepStrictEqual(await waitCard(t.page, "open"),
      { state: "open", text: "The game is open in another tab", button: true });
    assert.strictEqual(await t.page.evaluate(() => Module.calledRun === true), false,
      "the second tab's game waits: it has read nothing");
    // The first tab goes on and reloads as it likes; the waiting one does not get in the way.
    await look(a.page);
    await a.page.reload();
    s = await playing(a.page);
    assert.strictEqual(s.stage, 1, "the clear kept across the reload");
    assert.strictEqual(s.coins, 50, "the clear's reward paid at the start");
    assert.strictEqual((await card(t.page)).state, "open");

    await tapPlayHere(await look(t.page));
    assert.deepStrictEqual(await waitCard(a.page, "elsewhere"),
      { state: "elsewhere", text: "Playing in another tab", button: true });
    s = await playing(t.page);
    assert.strictEqual(await card(t.page), null);
    assert.deepStrictEqual([s.stage, s.coins, s.prefs.MUSIC], [1, 50, music], "the game moved with what was earned");
    // The first tab's game is stopped: its frames stand still while the new tab plays on.
    const frozen = (await b.state(a.page)).frame;
    await tapButton(t.page, "SoundButton");
    s = await b.waitState(t.page, (s) => s.prefs.SOUND !== undefined, "the sound setting saved");
    const sound = s.prefs.SOUND;
    await stored(t.page);
    assert.strictEqual((await b.state(a.page)).frame, frozen, "the tab played elsewhere runs no frames");

    // Play here again takes the game back, with the other tab's change.
    await tapPlayHere(await look(a.page));
    await waitCard(t.page, "elsewhere");
    s = await playing(a.page);
    assert.deepStrictEqual([s.stage, s.coins, s.prefs.MUSIC, s.prefs.SOUND], [1, 50, music, sound]);
    assert.deepStrictEqual(a.seen.errors, []);
    assert.deepStrictEqual(t.seen.errors, []);
  } finally {
    await context.close();
  }
});

test("three tabs: a tab that crashes or closes while it plays keeps what it saved", async () => {
  const context = await web.browser.createBrowserContext();
  try {
    const a = await openTab(context);
    await playing(a.page);
    const t2 = await openTab(context);
    const t3 = await openTab(context);
    await waitCard(t2.page, "open");
    await waitCard(t3.page, "open");

    await tapPlayHere(await look(t2.page));
    await waitCard(a.page, "elsewhere");
    assert.strictEqual((await card(t3.page)).state, "open", "the third tab still waits");
    await playing(t2.page);
    await tapButton(t2.page, "MusicButton");
    let s = await b.waitState(t2.page, (s) => s.prefs.MUSIC !== undefined, "the music setting saved");
    const music = s.prefs.MUSIC;
    await stored(t2.page);
    // Its renderer dies while it holds the save.
    const cdp = await t2.page.createCDPSession();
    cdp.send("Page.crash").catch(() => {});
    await new Promise((resolve) => t2.page.once("error", resolve));

    await tapPlayHere(await look(t3.page));
    s = await playing(t3.page);
    assert.strictEqual(s.prefs.MUSIC, music, "the crashed tab's saved change is there");
    await b.clearLevel1(t3.page);
    await b.waitState(t3.page, (s) => s.screens.clear, "the clear panel", 30000);
    await stored(t3.page);
    // Closed while it holds the save.
    await t3.page.close();

    await tapPlayHere(await look(a.page));
    s = await playing(a.page);
    assert.deepStrictEqual([s.stage, s.coins, s.prefs.MUSIC], [1, 50, music], "all that was earned in the other tabs");
    assert.deepStrictEqual(a.seen.errors, []);
  } finally {
    await context.close();
  }
});

test("a playing tab that does not answer (frozen in the background) has the game taken, and writes nothing after", async () => {
  const context = await web.browser.createBrowserContext();
  try {
    const a = await openTab(context);
    await playing(a.page);
    await tapButton(a.page, "MusicButton");
    let s = await b.waitState(a.page, (s) => s.prefs.MUSIC !== undefined, "the music setting saved");
    const music = s.prefs.MUSIC;
    await stored(a.page);
    const t = await openTab(context);
    await waitCard(t.page, "open");
    const lifecycle = await a.page.createCDPSession();
    await lifecycle.send("Page.setWebLifecycleState", { state: "frozen" });

    await tapPlayHere(t.page);
    s = await playing(t.page);
    assert.strictEqual(s.prefs.MUSIC, music, "what the silent tab had saved");
    await tapButton(t.page, "SoundButton");
    s = await b.waitState(t.page, (s) => s.prefs.SOUND !== undefined, "the sound setting saved");
    const sound = s.prefs.SOUND;
    await stored(t.page);

    // Woken and looked at again, the old tab learns it lost the save and stops.
    await lifecycle.send("Page.setWebLifecycleState", { state: "active" });
    await look(a.page);
    await waitCard(a.page, "elsewhere");
    await look(t.page);
    await t.page.reload();
    s = await playing(t.page);
    assert.deepStrictEqual([s.prefs.MUSIC, s.prefs.SOUND], [music, sound], "nothing written over by the old tab");
    assert.deepStrictEqual(a.seen.errors, []);
    assert.deepStrictEqual(t.seen.errors, []);
  } finally {
    await context.close();
  }
});

test("without Web Locks (a page not on https) the tabs ask each other and still play one at a time", async () => {
  const context = await web.browser.createBrowserContext();
  const noLocks = () => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
  try {
    const a = await openTab(context, noLocks);
    await playing(a.page);
    await b.clearLevel1(a.page);
    await b.waitState(a.page, (s) => s.screens.clear, "the clear panel", 30000);
    const t = await openTab(context, noLocks);
    await waitCard(t.page, "open");
    await tapPlayHere(t.page);
    await waitCard(a.page, "elsewhere");
    let s = await playing(t.page);
    assert.deepStrictEqual([s.stage, s.coins], [1, 50]);
    await tapButton(t.page, "MusicButton");
    s = await b.waitState(t.page, (s) => s.prefs.MUSIC !== undefined, "the music setting saved");
    const music = s.prefs.MUSIC;
    await stored(t.page);
    // Closed while it plays: nobody answers the first tab's Play here, which takes the game after a while.
    await t.page.close();
    await tapPlayHere(await look(a.page));
    s = await playing(a.page);
    assert.deepStrictEqual([s.stage, s.coins, s.prefs.MUSIC], [1, 50, music]);
    assert.deepStrictEqual(a.seen.errors, []);
  } finally {
    await context.close();
  }
});
