// Web bundle figures: its size (raw and gzip), page load to the first frame and to play in headless
// chromium (median of 5 cold loads, unthrottled and on an emulated phone network, with the requests
// the throttled load made), the main thread's time per frame during a touch drag at CPU throttling
// 1x and 4x, and the frame time in chromium's SwiftShader against the desktop's llvmpipe on this
// machine. Run: scripts/build-web.sh, then node bench/web/bench.js (SHUNTLING_WEB_DIST names another
// bundle, an older build's say, to compare).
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
// A slow phone network: 1.6 Mbit/s down, 750 kbit/s up, 150 ms round trip.
const PHONE_NETWORK = { offline: false, latency: 150, downloadThroughput: 200000, uploadThroughput: 93750 };

// Every file a player downloads: the whole folder but the driver scripts and the precompressed copies.
function bundleFiles(dir = DIST, prefix = "") {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const rel = prefix + e.name;
    if (e.isDirectory()) {
      if (rel !== "scripts") out.push(...bundleFiles(path.join(dir, e.name), rel + "/"));
    } else if (!/\.(gz|br)$/.test(e.name)) {
      out.push(rel);
    }
  }
  return out;
}

function group(file) {
  if (file.endsWith(".wasm")) return "wasm";
  if (file.endsWith(".js")) return "js";
  if (file.endsWith(".data")) return "data";
  if (file.startsWith("fonts/")) return "fonts";
  return "page";
}

function sizes() {
  const groups = new Map(["wasm", "js", "data", "fonts", "page"].map((g) => [g, { raw: 0, gz: 0 }]));
  const all = { raw: 0, gz: 0 };
  for (const f of bundleFiles()) {
    const body = fs.readFileSync(path.join(DIST, f));
    const gz = zlib.gzipSync(body, { level: 9 }).length;
    for (const g of [groups.get(group(f)), all]) {
      g.raw += body.length;
      g.gz += gz;
    }
  }
  return [...groups.entries(), ["all", all]].map(([name, g]) => [name, kb(g.raw), kb(g.gz), g.gz]);
}

// Times from the navigation's start; a page whose times count from its boot script's start says when
// that was.
function fromNavigation(t, key) {
  return t[key] === undefined ? NaN : t[key] + (t.fromNavigation ? 0 : t.start || 0);
}

async function loads(browser, url, network, runs = 5) {
  const first = [], play = [];
  let requests = null;
  for (let i = 0; i < runs; ++i) {
    const context = await browser.createBrowserContext();  // cold: no cache, no service worker
    const page = await context.newPage();
    await page.setViewport(b.PHONE);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
    if (network) await cdp.send("Network.emulateNetworkConditions", network);
    const seen = new Map();
    let t0 = null;
    cdp.on("Network.requestWillBeSent", (e) => {
      if (t0 === null) t0 = e.timestamp;
      seen.set(e.requestId, { url: e.request.url.replace(url, ""), start: e.timestamp - t0, bytes: 0 });
    });
    cdp.on("Network.loadingFinished", (e) => {
      const r = seen.get(e.requestId);
      if (r) Object.assign(r, { end: e.timestamp - t0, bytes: e.encodedDataLength });
    });
    await page.goto(url + "index.html");
    await page.waitForFunction(() => window.Module && Module.shuntlingTimes && Module.shuntlingTimes.play,
      { timeout: 120000, polling: 50 });
    const t = await page.evaluate(() => Module.shuntlingTimes);
    first.push(fromNavigation(t, "firstFrame"));
    play.push(fromNavigation(t, "play"));
    if (i === 0) {
      // What the first load fetched until play opened and a little after.
      await new Promise((r) => setTimeout(r, network ? 3000 : 500));
      requests = [...seen.values()];
    }
    await context.close();
  }
  return { first: median(first), play: median(play), requests };
}

function printRequests(requests) {
  for (const r of requests.sort((p, q) => p.start - q.start)) {
    const end = r.end === undefined ? "      -" : (r.end * 1000).toFixed(0).padStart(7);
    console.log(`    ${(r.start * 1000).toFixed(0).padStart(6)} ms → ${end} ms  ${kb(r.bytes).padStart(10)}  ${r.url}`);
  }
}

// Drags a finger to and fro across the board for a while at the given CPU slowdown; returns the
// median interval between frames and the main thread's busy time per frame.
async function dragFrames(browser, url, rate) {
  const page = await browser.newPage();
  await page.setViewport(b.PHONE);
  await page.goto(url + "index.html");
  const s = await b.waitState(page, (s) => s.canPlay && s.blocks && s.blocks.length > 0, "play");
  const ratio = await page.evaluate(() => Module.canvas.width / Module.canvas.clientWidth);
  const block = s.blocks.find((k) => k.screen) || s.blocks[0];
  const at = { x: block.screen[0] / ratio, y: block.screen[1] / ratio };
  // Everything that comes once, after play opens, is over first: the rest of the data, the sound
  // started by a first touch (away from the board) and its clips decoded.
  await page.waitForFunction(() => Module.shuntlingMoreReady !== false, { timeout: 60000 });
  await page.touchscreen.tap(195, 60);
  await new Promise((r) => setTimeout(r, 2000));
  const cdp = await page.createCDPSession();
  await cdp.send("Performance.enable");
  await cdp.send("Emulation.setCPUThrottlingRate", { rate });
  await page.evaluate(() => {
    window.benchFrames = [];
    const tick = (now) => {
      window.benchFrames.push(now);
      if (!window.benchStop) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  const busy = async () => {
    const m = (await cdp.send("Performance.getMetrics")).metrics;
    return m.find((x) => x.name === "TaskDuration").value * 1000;
  };
  const busyBefore = await busy();
  const framesBefore = await page.evaluate(() => window.benchFrames.length);
  await page.touchscreen.touchStart(at.x, at.y);
  const until = Date.now() + 4000;
  for (let i = 0; Date.now() < until; ++i) {
    const swing = Math.sin(i / 6) * 60;
    await page.touchscreen.touchMove(at.x + swing, at.y);
  }
  await page.touchscreen.touchEnd();
  const busyAfter = await busy();
  const stamps = await page.evaluate(() => {
    window.benchStop = true;
    return window.benchFrames;
  });
  const frames = stamps.length - framesBefore;
  const gaps = stamps.slice(framesBefore).map((v, i, a) => (i ? v - a[i - 1] : null)).slice(1);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await page.close();
  return { interval: median(gaps), busy: (busyAfter - busyBefore) / Math.max(frames, 1),
    canvas: ratio };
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
  const only = process.argv.slice(2);
  const wants = (part) => only.length === 0 || only.includes(part);
  console.log("Bundle (" + path.relative(process.cwd(), DIST) + "):");
  for (const [name, raw, gz, gzBytes] of sizes())
    console.log(`  ${name.padEnd(6)} ${raw.padStart(11)} raw  ${gz.padStart(11)} gzip` +
      (name === "all" ? ` (${(gzBytes / 1000).toFixed(0)} kB)` : ""));
  const server = await b.serve(DIST);
  const browser = await b.launch();
  try {
    if (wants("load")) {
      const l = await loads(browser, server.url, null);
      console.log(`Page load, phone 390x844 @3, from navigation, median of 5 cold loads: first frame ${l.first.toFixed(0)} ms, play ${l.play.toFixed(0)} ms`);
      const p = await loads(browser, server.url, PHONE_NETWORK);
      console.log(`The same on a phone network (150 ms, 200000 B/s down, 93750 up, cache off): first frame ${p.first.toFixed(0)} ms, play ${p.play.toFixed(0)} ms; its first load fetched:`);
      printRequests(p.requests);
    }
    if (wants("drag")) {
      for (const rate of [1, 4]) {
        const d = await dragFrames(browser, server.url, rate);
        console.log(`Touch drag on the phone page, CPU ${rate}x, canvas at ${d.canvas.toFixed(2)} px per CSS px: ` +
          `median frame interval ${d.interval.toFixed(1)} ms, main thread ${d.busy.toFixed(1)} ms per frame`);
      }
    }
    if (wants("frame")) {
      const web = await webFrame(browser, server.url);
      const desktop = desktopFrame();
      console.log(`Frame at 540x960, median of 300: chromium SwiftShader ${web.toFixed(2)} ms` +
        (desktop ? `, desktop llvmpipe ${desktop.toFixed(2)} ms, ratio ${(web / desktop).toFixed(2)}` : " (no desktop build to compare)"));
    }
  } finally {
    await browser.close();
    await server.close();
  }
})();
