// A finger on the phone-shaped page, for the browser tests: taps and drags in the game's screen
// pixels, and a block dragged a number of cells along the board.
"use strict";
const b = require("./browser.js");

// The game's screen pixels to the page's CSS pixels, at the ratio the game draws at (its drawing
// buffer is capped below a phone's own pixel ratio).
const ratioOf = (page) => page.evaluate(() => Module.canvas.width / Module.canvas.getBoundingClientRect().width);
async function css(page, p) {
  const ratio = await ratioOf(page);
  return { x: p[0] / ratio, y: p[1] / ratio };
}

async function touchDrag(page, from, to, steps = 12) {
  const a = await css(page, from), z = await css(page, to);
  await page.touchscreen.touchStart(a.x, a.y);
  for (let i = 1; i <= steps; ++i)
    await page.touchscreen.touchMove(a.x + ((z.x - a.x) * i) / steps, a.y + ((z.y - a.y) * i) / steps);
  await page.touchscreen.touchEnd();
}

async function tap(page, at) {
  const p = await css(page, at);
  await page.touchscreen.tap(p.x, p.y);
}

// A finger drags a block `units` cells along its axis, by the dump's screen step of one cell.
async function dragBlock(page, index, units) {
  const s = await b.waitState(page, (s) => s.canPlay && !s.blocks.some((k) => k.moving), "a still board");
  const block = s.blocks[index];
  const step = block.cell;
  // A little short of the goal: the block snaps to the nearest cell.
  const travel = units - Math.sign(units) * 0.2;
  await touchDrag(page, block.screen, [block.screen[0] + step[0] * travel, block.screen[1] + step[1] * travel]);
}

module.exports = { ratioOf, css, touchDrag, tap, dragBlock };
