// Web bundle figures: its size (raw and gzip), page load to the first frame and to play in headless
// chromium (median of 5 cold loads), and the frame time in chromium's SwiftShader against the
// desktop's llvmpipe on this machine. Run: scripts/build-web.sh, then node bench/web/bench.js.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { spawnSync } = require("child_process");
const b = require("../../tests/web/browser.js");

const ROOT = path.join(__dirname, "../..");
const DIST = process.env.SHUNTLING_WEB_DIST || path.join(ROOT, "build/web/dist");
const median = (xs) => [...xs].sort((p, q) => p - q)[Math.floor((xs.length - 1) / 2)];
const kb = (n) => (n / 1024).toFixed(1) + " KiB";

function sizes() {
  const groups = { wasm: ["shuntling.wasm"], js: ["shuntling.js", "boot.js", "sw.js"],
    data: ["shuntling.data"], fonts: fs.readdirSync(path.join(DIST, "fonts")).map((f) => "fonts/" + f),
    page: ["index.html", "manifest.webmanifest", "icon-192.png", "icon-512.png"] };
  const rows = [];
  let raw = 0, gz = 0;
  for (const [name, files] of Object.entries(groups)) {
    let r = 0, g = 0;
    for (const f of files) {
      const body = fs.readFileSync(path.join(DIST, f));
      r += body.length;
      g += zlib.gzipSync(body, { level: 9 }).length;
    }
    raw += r;
    gz += g;
    rows.push([name, kb(r), kb(g)]);
  }
  rows.push(["all", kb(raw), kb(gz)]);
  return rows;
}

async function loads(browser, url, runs = 5) {
  const first = [], play = [];
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();  // cold: no cache, no service worker
    const page = await context.newPage();
    await page.setViewport(b.PHONE);
    await page.goto(url + "index.html");
    await b.waitState(page, (s) => s.canPlay, "play");
    const t = await page.evaluate(() => Module.shuntlingTimes);
    first.push(t.firstFrame);
    play.push(t.play);
    await context.close();
  }
  return { first: median(first), play: median(play) };
}

async function webFrame(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  await page.goto(url + "index.html?bench");
  await b.waitState(page, (s) => s.canPlay, "play");
  await page.waitForFunction(() => (Module.shuntlingTimes.frames || []).length > 400, { timeout: 120000 });
  const frames = await page.evaluate(() => Module.shuntlingTimes.frames.slice(-300));
  await page.close();
  return median(frames);
}

function desktopFrame() {
  const binary = path.join(ROOT, "build/release/app/shuntling");
  if (!fs.existsSync(binary)) return null;
  const data = fs.mkdtempSync("/tmp/shuntling-webbench-");
  try {
    const run = spawnSync(binary, ["--window", "540x960", "--fixed-step", "--no-vsync", "--frames", "300",
      "--data", data], { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" },
      encoding: "utf8", timeout: 120000 });
    const m = /median ([0-9.]+) ms/.exec(String(run.stdout) + String(run.stderr));
    return m ? Number(m[1]) : null;
  } finally {
    fs.rmSync(data, { recursive: true, force: true });
  }
}

(async () => {
  console.log("Bundle (build/web/dist):");
  for (const [name, raw, gz] of sizes()) console.log(`  ${name.padEnd(6)} ${raw.padStart(11)} raw  ${gz.padStart(11)} gzip`);
  const server = await b.serve(DIST);
  const browser = await b.launch();
  try {
    const l = await loads(browser, server.url);
    console.log(`Page load, phone 390x844 @3, median of 5 cold loads: first frame ${l.first.toFixed(0)} ms, play ${l.play.toFixed(0)} ms`);
    const web = await webFrame(browser, server.url);
    const desktop = desktopFrame();
    console.log(`Frame at 540x960, median of 300: chromium SwiftShader ${web.toFixed(2)} ms` +
      (desktop ? `, desktop llvmpipe ${desktop.toFixed(2)} ms, ratio ${(web / desktop).toFixed(2)}` : " (no desktop build to compare)"));
  } finally {
    await browser.close();
    await server.close();
  }
})();
