// A replay by touch on a phone-shaped page: level 1 cleared with a move too many (two stars), the
// level list opened from level 2's title and scrolled, level 1 played again at par (three stars, no
// coins), and Next back to level 2.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const b = require("./browser.js");
const { tap, touchDrag, dragBlock } = require("./touch.js");

const web = b.useBrowser();

const shown = (name) => (s) => s.widgets[name] && s.widgets[name].shown;
const centre = (s, name) => s.buttons[name];

// A finger taps a button once it is shown and has come to rest (buttons slide in), until the tap has
// done what it is for: on a slow machine a frame may pass between the state read and the touch.
async function tapUntil(page, name, done, what) {
  for (let tries = 0; tries < 5; ++tries) {
    let last = null;
    const s = await b.waitState(page, (s) => {
      if (done(s)) return true;
      if (!shown(name)(s)) return false;
      const at = JSON.stringify(centre(s, name));
      if (!last || last.at !== at) last = { at, frame: s.frame };
      return s.frame >= last.frame + 5;
    }, name + " at rest");
    if (done(s)) return s;
    await tap(page, centre(s, name));
    try {
      return await b.waitState(page, done, what, 5000);
    } catch (e) {
      // Not yet: the tap missed, or the step takes longer; look again.
      const now = await b.state(page);
      if (done(now)) return now;
    }
  }
  return b.waitState(page, done, what);
}

test("a cleared level replayed by touch lifts its stars and pays nothing", async () => {
  const page = await web.browser.newPage();
  // The phone's shape at one device pixel to a CSS pixel: touch is what is tried here, and a third of
  // the pixels each way makes every frame nine times cheaper to draw.
  await page.setViewport({ ...b.PHONE, deviceScaleFactor: 1 });
  const seen = b.watchConsole(page);
  await page.goto(web.server.url + "index.html");
  let s = await b.waitState(page, (s) => s.canPlay && s.screens.title, "play on level 1");

  // The left pet in two moves where one would do: three moves against par 2.
  await dragBlock(page, 0, 1);
  await dragBlock(page, 0, 1);
  await dragBlock(page, 1, 3);
  s = await b.waitState(page, (s) => s.screens.clear, "the clear panel", 30000);
  assert.deepStrictEqual(s.levels["1"], { stars: 2, best: 3 });
  s = await tapUntil(page, "NextButton", (s) => s.canPlay && s.stage === 1 && s.coins === 50, "level 2 in play");

  assert.strictEqual(s.totalStars, 2);
  s = await tapUntil(page, "LevelsButton", (s) => s.screens.levels && shown("LevelButton_1")(s), "the level list");
  // A drag across the grid scrolls it and plays nothing.
  const x = s.screen.w / 2, low = s.screen.h * 0.8, high = s.screen.h * 0.4;
  await touchDrag(page, [x, low], [x, high]);
  s = await b.waitState(page, (s) => s.screens.levels && !shown("LevelButton_1")(s), "the list scrolled down");
  assert.strictEqual(s.replay, null);
  await touchDrag(page, [x, high], [x, low]);
  await touchDrag(page, [x, high], [x, low]);
  s = await b.waitState(page, shown("LevelButton_1"), "the list scrolled back to the top");
  assert.strictEqual(s.replay, null);
  assert.strictEqual(s.widgets.LevelButton_3.shown, false, "a level ahead takes a touch");
  s = await tapUntil(page, "LevelButton_1", (s) => s.replay === 1 && s.canPlay, "the replay of level 1");
  assert.strictEqual(s.stage, 1);
  await dragBlock(page, 0, 2);
  await dragBlock(page, 1, 3);
  s = await b.waitState(page, (s) => s.screens.clear, "the replay's clear panel", 30000);
  assert.deepStrictEqual(s.levels["1"], { stars: 3, best: 2 });
  assert.strictEqual(s.totalStars, 3);
  assert.strictEqual(s.stage, 1, "the replay moved the stage");
  s = await tapUntil(page, "NextButton", (s) => s.canPlay && s.replay === null, "level 2 again");
  assert.strictEqual(s.stage, 1);
  assert.strictEqual(s.coins, 50, "the replay paid coins");
  assert.deepStrictEqual(seen.errors, [], "no console error");
  await page.close();
});
