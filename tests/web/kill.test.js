// A clear survives the browser being killed right after its panel shows: the stage, the level's
// best and the reward owed are on disk by then (a fresh profile each run, the browser killed with
// SIGKILL and started again on it).
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const os = require("os");
const path = require("path");
const b = require("./browser.js");

// The clear panel came up: polled every animation frame, so the kill follows it closely.
const panelShown = () => JSON.parse(UTF8ToString(Module._shuntling_web_state())).screens.clear;

test("a clear is kept when the browser is killed 0, 20 or 100 ms after its panel shows", async () => {
  const server = await b.serve(b.DIST);
  const failures = [];
  try {
    for (const delay of [0, 20, 100]) {
      for (let run = 0; run < 2; ++run) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), "shuntling-kill-"));
        try {
          let browser = await b.launch([], { userDataDir: profile });
          let page = await browser.newPage();
          await page.setViewport(b.PHONE);
          await page.goto(server.url + "index.html");
          await b.waitState(page, (s) => s.canPlay, "play");
          await b.clearLevel1(page);
          await page.waitForFunction(panelShown, { polling: "raf", timeout: 30000 });
          if (delay) await new Promise((r) => setTimeout(r, delay));
          browser.process().kill("SIGKILL");
          await new Promise((r) => browser.process().once("exit", r));
          browser = await b.launch([], { userDataDir: profile });
          try {
            page = await browser.newPage();
            await page.setViewport(b.PHONE);
            await page.goto(server.url + "index.html");
            const s = await b.waitState(page, (s) => s.canPlay, "play after the kill");
            // The reward owed is paid at this start.
            const kept = { stage: s.stage, best: s.prefs.BEST_1, coins: s.coins };
            if (JSON.stringify(kept) !== JSON.stringify({ stage: 1, best: 2, coins: 50 }))
              failures.push(`${delay} ms, run ${run}: ${JSON.stringify(kept)}`);
          } finally {
            await browser.close();
          }
        } finally {
          fs.rmSync(profile, { recursive: true, force: true });
        }
      }
    }
  } finally {
    await server.close();
  }
  assert.deepStrictEqual(failures, []);
});
