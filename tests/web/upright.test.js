// Levels 1 to 3 on a phone held upright, played by touch: the boards stand one above the other, a
// cell is big enough for a finger, and every drag of N cells of finger travel moves its block exactly
// N cells.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const b = require("./browser.js");
const { ratioOf } = require("./touch.js");

const web = b.useBrowser();

// Each level's optimal moves: a board entry and how many cells it goes along its world axis.
const SOLUTIONS = {
  0: [[0, 2], [1, 3]],
  1: [[4, -1], [0, 5], [5, -1], [1, 5]],
  2: [[4, -1], [6, -1], [0, 4], [3, -1], [1, 5]],
};

const still = (s) => s.canPlay && !s.screens.clear && !s.blocks.some((k) => k.moving);

// A finger on the block's top carries it `cells` along its axis, by the dump's own screen step of one
// cell, stopping a fifth of a cell short for the snap to finish.
async function drag(page, s, index, cells, dpr) {
  const block = s.blocks[index];
  const travel = cells - Math.sign(cells) * 0.2;
  const from = { x: block.screen[0] / dpr, y: block.screen[1] / dpr };
  const by = { x: (block.cell[0] * travel) / dpr, y: (block.cell[1] * travel) / dpr };
  await page.touchscreen.touchStart(from.x, from.y);
  const steps = 10;
  for (let i = 1; i <= steps; ++i)
    await page.touchscreen.touchMove(from.x + (by.x * i) / steps, from.y + (by.y * i) / steps);
  await page.touchscreen.touchEnd();
}

test("levels 1 to 3 played by touch upright, every drag exactly as far as the finger went", async () => {
  const context = await web.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(b.PHONE);
  const seen = b.watchConsole(page);
  await page.goto(web.server.url + "index.html");
  await b.waitState(page, (s) => s.canPlay, "play");
  // The game's pixels per CSS pixel (its drawing buffer is capped below the phone's ratio of 3).
  const dpr = await ratioOf(page);
  for (const stage of [0, 1, 2]) {
    let s = await b.waitState(page, (s) => still(s) && s.stage === stage, `level ${stage + 1} in play`);
    // Stacked: the left board's pet above the right one's.
    assert.ok(s.blocks[0].screen[1] < s.blocks[1].screen[1], "the left board stands above the right one");
    for (const [index, cells] of SOLUTIONS[stage]) {
      const alongZ = s.blocks[index].type === 2 || s.blocks[index].type === 4;
      const axis = alongZ ? 2 : 0;
      const start = s.blocks[index].pos[axis];
      // Across the board a cell is at least 32 CSS px (the depth shows it shorter, by the tilt).
      const cell = Math.hypot(s.blocks[index].cell[0], s.blocks[index].cell[1]) / dpr;
      if (!alongZ) assert.ok(cell >= 32, `a cell of ${cell.toFixed(1)} CSS px is too small for a finger`);
      await drag(page, s, index, cells, dpr);
      // A pet that reached its goal jumps 1.5 out past it; anything else rests exactly N cells on.
      const rested = (t) => {
        const moved = t.blocks[index].pos[axis] - start;
        return !t.blocks[index].moving && (moved === cells || (index <= 1 && moved === cells + Math.sign(cells) * 1.5));
      };
      s = await b.waitState(page, rested, `block ${index} of level ${stage + 1} ${cells} cells on`);
      if (!s.screens.clear) s = await b.waitState(page, (t) => still(t) || t.screens.clear, "a still board");
    }
    s = await b.waitState(page, (s) => s.buttons.NextButton, `level ${stage + 1} cleared`, 30000);
    assert.strictEqual(s.moves, SOLUTIONS[stage].length, "no more moves than the solution's");
    // On through the clear panel, past a rating prompt if one comes up.
    for (let i = 0; i < 20 && s.stage === stage + 1 && (s.screens.clear || !s.canPlay); ++i) {
      const close = Object.keys(s.buttons).find((n) => /^Overlay.*(Later|Close)/.test(n));
      const at = close ? s.buttons[close] : s.buttons.NextButton;
      if (at) await page.touchscreen.tap(at[0] / dpr, at[1] / dpr);
      await new Promise((r) => setTimeout(r, 300));
      s = await b.state(page);
    }
  }
  assert.deepStrictEqual(seen.errors, [], "no console error");
  await context.close();
});
