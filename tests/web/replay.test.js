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

// A finger taps a button once it is shown and has come to rest (buttons slide in).
async function tapButton(page, name) {
  let last = null;
  const s = await b.waitState(page, (s) => {
    const at = shown(name)(s) ? JSON.stringify(centre(s, name)) : null;
    const still = at !== null && at === last;
    last = at;
    return still;
  }, name + " at rest");
  await tap(page, centre(s, name));
}

test("a cleared level replayed by touch lifts its stars and pays nothing", async () => {
  const page = await web.browser.newPage();
  await page.setViewport(b.PHONE);
  const seen = b.watchConsole(page);
  await page.goto(web.server.url + "index.html");
  let s = await b.waitState(page, (s) => s.canPlay && s.screens.title, "play on level 1");

  // The left pet in two moves where one would do: three moves against par 2.
  await dragBlock(page, 0, 1);
  await dragBlock(page, 0, 1);
  await dragBlock(page, 1, 3);
  s = await b.waitState(page, (s) => s.screens.clear, "the clear panel", 30000);
  assert.deepStrictEqual(s.levels["1"], { stars: 2, best: 3 });
  await tapButton(page, "NextButton");
  s = await b.waitState(page, (s) => s.canPlay && s.stage === 1 && s.coins === 50, "level 2 in play");

  assert.strictEqual(s.totalStars, 2);
  await tapButton(page, "LevelsButton");
  s = await b.waitState(page, shown("LevelButton_1"), "the level list");
  // A drag across the grid scrolls it and plays nothing.
  const mid = [s.screen.w / 2, s.screen.h / 2];
  await touchDrag(page, mid, [mid[0], mid[1] - 400]);
  await touchDrag(page, [mid[0], mid[1] - 400], [mid[0], mid[1] + 400]);
  s = await b.waitState(page, shown("LevelButton_1"), "the list scrolled back to the top");
  assert.strictEqual(s.replay, null);
  assert.strictEqual(s.widgets.LevelButton_3.shown, false, "a level ahead takes a touch");
  await tap(page, centre(s, "LevelButton_1"));

  s = await b.waitState(page, (s) => s.replay === 1 && s.canPlay, "the replay of level 1");
  assert.strictEqual(s.stage, 1);
  await dragBlock(page, 0, 2);
  await dragBlock(page, 1, 3);
  s = await b.waitState(page, (s) => s.screens.clear, "the replay's clear panel", 30000);
  assert.deepStrictEqual(s.levels["1"], { stars: 3, best: 2 });
  assert.strictEqual(s.totalStars, 3);
  assert.strictEqual(s.stage, 1, "the replay moved the stage");
  await tapButton(page, "NextButton");
  s = await b.waitState(page, (s) => s.canPlay && s.replay === null, "level 2 again");
  assert.strictEqual(s.stage, 1);
  assert.strictEqual(s.coins, 50, "the replay paid coins");
  assert.deepStrictEqual(seen.errors, [], "no console error");
  await page.close();
});
