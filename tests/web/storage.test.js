// The browser's storage as the save: trouble with it told on screen, a bad record set aside instead
// of blocking every later visit, the save of older builds carried over, analytics appended without
// rewriting what is stored, and the browser asked to keep the save once a level is passed.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const b = require("./browser.js");

const web = b.useBrowser();

const { tapButton, stored } = b;
const open = (context, setup) => b.openGame(context, web.server.url, setup);

// Every record of the game's store, keyed as stored, each value as text (or its kind when not bytes).
function records(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const request = indexedDB.open("shuntling-save");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const store = request.result.transaction(["files"], "readonly").objectStore("files");
      const keys = store.getAllKeys(), values = store.getAll();
      values.onsuccess = () => {
        const out = {};
        keys.result.forEach((k, i) => {
          const c = values.result[i] && values.result[i].contents;
          out[k] = c instanceof Uint8Array ? new TextDecoder().decode(c) : typeof values.result[i];
        });
        request.result.close();
        resolve(out);
      };
    };
  }));
}

// Puts values into a store of the page's origin (creating it), from a page that runs no game.
async function plant(context, dbName, version, storeName, entries) {
  const page = await context.newPage();
  await page.goto(web.server.url + "assets/privacy.html");
  await page.evaluate((dbName, version, storeName, entries) => new Promise((resolve, reject) => {
    const request = indexedDB.open(dbName, version);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(storeName)) request.result.createObjectStore(storeName);
    };
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const tx = request.result.transaction([storeName], "readwrite");
      for (const [key, value] of entries) {
        const v = value && value.text !== undefined ? { ...value, contents: new TextEncoder().encode(value.text) } : value;
        if (v && v.text !== undefined) delete v.text;
        tx.objectStore(storeName).put(v, key);
      }
      tx.oncomplete = () => { request.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), dbName, version, storeName, entries);
  await page.close();
}

test("storage that cannot be opened or is full is told on screen; the game plays on", async () => {
  const context = await web.browser.createBrowserContext();
  try {
    // Blocked: the browser refuses the page any storage (a setting, a private window).
    const blocked = await open(context, () => {
      IDBFactory.prototype.open = () => { throw new DOMException("storage is blocked", "SecurityError"); };
    });
    let s = await b.waitState(blocked.page, (s) => s.notice !== null, "the notice on screen");
    assert.strictEqual(s.notice, "Your progress cannot be saved: the browser does not let the page keep data " +
      "(SecurityError). The game plays on, but what you earn goes when the page closes.");
    await blocked.page.close();

    // Full: the browser refuses more data (headless chromium does not hold a page to an emulated
    // quota, so the refusal is the one a full quota gives).
    const full = await open(context, () => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.storageFull || sessionStorage.getItem("storageFull"))
          throw new DOMException("The quota has been exceeded.", "QuotaExceededError");
        return put.apply(this, args);
      };
    });
    assert.strictEqual((await b.state(full.page)).notice, null, "nothing to tell while saving works");
    await full.page.evaluate(() => { window.storageFull = true; });
    await tapButton(full.page, "MusicButton");
    s = await b.waitState(full.page, (s) => s.notice !== null, "the notice of a full storage");
    assert.match(s.notice, /^Your progress cannot be saved: the browser's storage for the page is full\./);
    const music = s.prefs.MUSIC;
    // Room again: the change that could not be stored is stored with the next frame that changes a file.
    await full.page.evaluate(() => { window.storageFull = false; });
    await tapButton(full.page, "VibrateButton");
    s = await b.waitState(full.page, (s) => s.prefs.VIBRATE !== undefined, "the next change");
    await stored(full.page);
    await full.page.reload();
    s = await b.waitState(full.page, (s) => s.canPlay, "play after the reload");
    assert.deepStrictEqual([s.prefs.MUSIC, s.prefs.VIBRATE], [music, 0], "both changes kept once there was room");

    // Full from the start: the progress is shown all the same, and the trouble told.
    await full.page.evaluate(() => sessionStorage.setItem("storageFull", "1"));
    await full.page.reload();
    s = await b.waitState(full.page, (s) => s.canPlay && s.notice !== null, "play, with the notice");
    assert.match(s.notice, /^Your progress cannot be saved: the browser's storage for the page is full\./);
    assert.deepStrictEqual([s.prefs.MUSIC, s.prefs.VIBRATE], [music, 0], "the saved progress read");
    assert.deepStrictEqual(full.seen.errors, []);
  } finally {
    await context.close();
  }
});

test("a stored record that is not a file's bytes is set aside and the backup read", async () => {
  const context = await web.browser.createBrowserContext();
  try {
    const first = await open(context);
    await tapButton(first.page, "MusicButton");
    await tapButton(first.page, "VibrateButton");  // the music setting is in the backup now
    let s = await b.waitState(first.page, (s) => s.prefs.VIBRATE !== undefined, "two settings saved");
    const music = s.prefs.MUSIC;
    await stored(first.page);
    await first.page.close();
    await plant(context, "shuntling-save", 1, "files", [["prefs.json", { contents: "not bytes" }]]);

    for (const visit of ["the visit that meets it", "the visit after"]) {
      const { page, seen } = await open(context);
      s = await b.state(page);
      assert.strictEqual(s.prefs.MUSIC, music, visit + ": the backup's values");
      const held = await records(page);
      assert.strictEqual(held["prefs.json.corrupt-1"], JSON.stringify({ contents: "not bytes" }), visit);
      assert.ok(!held["prefs.json.corrupt-2"], visit + ": set aside once");
      assert.deepStrictEqual(seen.errors, [], visit);
      await page.close();
    }
  } finally {
    await context.close();
  }
});

test("the save of the builds before is carried over, its bad records left out", async () => {
  const context = await web.browser.createBrowserContext();
  try {
    const mode = 0o100644;
    await plant(context, "/save", 21, "FILE_DATA", [
      ["/save", { timestamp: new Date(), mode: 0o40777 }],
      ["/save/prefs.json", { timestamp: new Date(), mode, text: JSON.stringify({ COIN: 120, CURRENT_STAGE: 4 }) }],
      ["/save/native_manager.json", { timestamp: new Date(), mode, contents: "not bytes" }],
    ]);
    const { page, seen } = await open(context);
    const s = await b.state(page);
    assert.deepStrictEqual([s.coins, s.stage], [120, 4]);
    await stored(page);
    const held = await records(page);
    assert.deepStrictEqual(JSON.parse(held["prefs.json"]).COIN, 120, "now in the game's own store");
    assert.deepStrictEqual(seen.errors, []);
  } finally {
    await context.close();
  }
});

test("a clear appends its analytics without rewriting them, and asks the browser to keep the save", async () => {
  const context = await web.browser.createBrowserContext();
  try {
    const { page, seen } = await open(context, () => {
      window.keepAsked = 0;
      navigator.storage.persist = () => { ++window.keepAsked; return Promise.resolve(true); };
    });
    await b.clearLevel1(page);
    await b.waitState(page, (s) => s.screens.clear, "the clear panel", 30000);
    await stored(page);
    const before = await records(page);
    const whole = before["analytics.jsonl"];
    assert.match(whole, /CLEAR_LEVEL_0/);
    assert.strictEqual(await page.evaluate(() => window.keepAsked), 1, "asked once the level is passed");

    // The next event (the rating prompt held back, with the next clear) goes in as a record of its own.
    const s = await b.waitState(page, (s) => s.buttons.NextButton, "the Next button");
    await b.tap(page, s.buttons.NextButton);
    await b.waitState(page, (s) => s.canPlay && s.stage === 1 && !s.screens.clear, "level 2 in play");
    await tapButton(page, "MusicButton");
    await stored(page);
    const after = await records(page);
    assert.strictEqual(after["analytics.jsonl"], whole, "what was stored is not rewritten");
    const file = await page.evaluate(() => FS.readFile("/save/analytics.jsonl", { encoding: "utf8" }));
    const piecesOf = (held) => Object.keys(held).filter((k) => k.startsWith("analytics.jsonl\x01")).sort();
    const pieces = piecesOf(after);
    assert.ok(pieces.length > piecesOf(before).length, "the later events are pieces of their own");
    assert.strictEqual(whole + pieces.map((k) => after[k]).join(""), file, "the file is its first record and the pieces");

    await page.reload();
    await b.waitState(page, (s) => s.canPlay, "play after the reload");
    assert.strictEqual(await page.evaluate(() => FS.readFile("/save/analytics.jsonl", { encoding: "utf8" })), file);

    // Rolled over (as the plug-in does at its bound), the file is stored anew and the older part whole.
    await page.evaluate(() => {
      FS.rename("/save/analytics.jsonl", "/save/analytics.jsonl.1");
      FS.writeFile("/save/analytics.jsonl", "{}\n");
    });
    await stored(page);
    const rolled = await records(page);
    assert.strictEqual(rolled["analytics.jsonl.1"], file);
    assert.strictEqual(rolled["analytics.jsonl"], "{}\n");
    assert.deepStrictEqual(piecesOf(rolled), [], "the pieces went with the file they belonged to");
    assert.deepStrictEqual(seen.errors, []);
  } finally {
    await context.close();
  }
});

test("a file rewritten in place, longer, is stored whole, not as an append to what it held", async () => {
  const context = await web.browser.createBrowserContext();
  const { page } = await open(context);
  await page.evaluate(() => {
    Module.FS.writeFile("/save/notes.json", '{"a":1}');
  });
  await stored(page);
  // The same file truncated and written again, longer: its first bytes differ from what is stored.
  await page.evaluate(() => {
    Module.FS.writeFile("/save/notes.json", '{"b":22,"c":333}');
  });
  await stored(page);
  const kept = await records(page);
  const parts = Object.keys(kept).filter((k) => k.startsWith("notes.json"));
  assert.deepStrictEqual(parts, ["notes.json"], "one record, not the old bytes and a piece");
  assert.strictEqual(kept["notes.json"], '{"b":22,"c":333}');
  await context.close();
});
