// Shared by the browser tests and benchmarks: serves a web bundle on 127.0.0.1 and drives Debian's
// chromium (headless, WebGL 2 on SwiftShader) through puppeteer-core.
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const puppeteer = require("puppeteer-core");

const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".ttf": "font/ttf", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".script": "text/plain", ".json": "application/json",
};

// The precompressed copy of a file the browser takes (brotli before gzip), or none.
function encodingFor(file, accepted) {
  const taken = new Set();
  for (const part of String(accepted || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => /^\s*q=([0-9.]+)\s*$/.exec(p)).find(Boolean);
    if (!q || Number(q[1]) > 0) taken.add(name.trim());
  }
  for (const [name, suffix] of [["br", ".br"], ["gzip", ".gz"]])
    if (taken.has(name) && fs.existsSync(file + suffix)) return { name, file: file + suffix };
  return null;
}

// A static server of one folder; resolves to { url, close }. A file with a .br or .gz copy beside it
// goes out as that copy, with its Content-Encoding, to a browser that takes it.
function serve(root, port = 0, host = "127.0.0.1") {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    let file = path.resolve(path.join(base, name === "/" ? "index.html" : name));
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const encoding = encodingFor(file, req.headers["accept-encoding"]);
    fs.readFile(encoding ? encoding.file : file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache", "Vary": "Accept-Encoding" };
      if (encoding) headers["Content-Encoding"] = encoding.name;
      res.writeHead(200, headers);
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve({
    url: `http://${host}:${server.address().port}/`,
    close: () => new Promise((r) => server.close(r)),
  })));
}

function chromiumPath() {
  for (const p of [process.env.CHROMIUM, "/usr/bin/chromium", "/usr/bin/chromium-browser"])
    if (p && fs.existsSync(p)) return p;
  throw new Error("chromium not found: run scripts/install-web-deps.sh");
}

// options: puppeteer's launch options beside the arguments (userDataDir keeps a profile across
// launches).
async function launch(extraArgs = [], options = {}) {
  const args = [
    "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--disable-dev-shm-usage", ...extraArgs,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args,
    protocolTimeout: 240000, ...options });
}

// The bundle the browser tests play: the web build's, or another one named by SHUNTLING_WEB_DIST.
const DIST = process.env.SHUNTLING_WEB_DIST || path.join(__dirname, "../../build/web/dist");

// For a test file: serves the bundle and launches chromium before its tests, and closes both after
// them. The returned object's server and browser are there once the tests run.
function useBrowser(root = DIST) {
  const { before, after } = require("node:test");
  const web = { server: null, browser: null };
  before(async () => {
    web.server = await serve(root);
    web.browser = await launch();
  });
  after(async () => {
    if (web.browser) await web.browser.close();
    if (web.server) await web.server.close();
  });
  return web;
}

const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The game's pixels per CSS pixel there: it draws at no more than twice the page's CSS pixels.
const PHONE_PIXELS = 2;

// Collects console lines; errors are kept apart (a test asserts there are none).
function watchConsole(page) {
  const seen = { lines: [], errors: [] };
  page.on("console", (m) => {
    const text = m.text();
    seen.lines.push(text);
    if (m.type() === "error") seen.errors.push(text);
  });
  page.on("pageerror", (e) => seen.errors.push(String(e)));
  return seen;
}

async function state(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._shuntling_web_state())));
}

// Waits until the game's state satisfies test (polled in the page's own time).
async function waitState(page, test, what, timeout = 60000) {
  const until = Date.now() + timeout;
  for (;;) {
    let s = null;
    try {
      s = await page.evaluate(() => typeof Module !== "undefined" && Module.calledRun &&
        JSON.parse(UTF8ToString(Module._shuntling_web_state())));
    } catch (e) {
      s = null;
    }
    if (s && test(s)) return s;
    if (Date.now() > until) throw new Error("timed out waiting for " + what + "; last state: " +
      JSON.stringify(s && { scene: s.scene, screens: s.screens, canPlay: s.canPlay, coins: s.coins }));
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The finger's helpers live in touch.js, which needs this file: taken when first used.
const touch = () => require("./touch.js");
const tap = (page, at) => touch().tap(page, at);
const dragBlock = (page, index, units) => touch().dragBlock(page, index, units);

// Level 1 cleared as a player would: each pet's block dragged to the goal.
async function clearLevel1(page) {
  await dragBlock(page, 0, 2);
  await waitState(page, (s) => s.screens.play && !s.blocks[0].moving, "the first pet moved");
  await dragBlock(page, 1, 3);
}

// The game on a phone page in `context`, once it can be played; `setup` runs before the page's own
// scripts.
async function openGame(context, url, setup) {
  const page = await context.newPage();
  await page.setViewport(PHONE);
  if (setup) await page.evaluateOnNewDocument(setup);
  const seen = watchConsole(page);
  await page.goto(url + "index.html");
  await waitState(page, (s) => s.canPlay, "play");
  return { page, seen };
}

async function tapButton(page, name) {
  const s = await waitState(page, (s) => s.buttons[name], name);
  await tap(page, s.buttons[name]);
}

// Waits until what the page's saved-data folder holds is in the browser's storage.
const stored = (page) => page.evaluate(() => Module.shuntlingSave.flush());

// The code points a font file has glyphs for, read with fontTools (python3-fonttools).
function fontCodepoints(file) {
  const { execFileSync } = require("child_process");
  const out = execFileSync(process.env.SHUNTLING_FONT_PYTHON || "/usr/bin/python3", ["-c",
    "import json, sys\nfrom fontTools.ttLib import TTFont\nprint(json.dumps(sorted(TTFont(sys.argv[1]).getBestCmap())))",
    file], { encoding: "utf8" });
  return new Set(JSON.parse(out));
}

// The bundle's font files by the text rasteriser's face numbers (regular, bold, icons).
const FONT_FILES = ["fonts/DejaVuSans.ttf", "fonts/DejaVuSans-Bold.ttf", "fonts/fontawesome-webfont.ttf"];

module.exports = { fontCodepoints, FONT_FILES, DIST, serve, encodingFor, launch, useBrowser, PHONE, PHONE_PIXELS,
  watchConsole, state, waitState, tap, dragBlock, clearLevel1, openGame, tapButton, stored };
