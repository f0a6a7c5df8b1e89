// Writes a gzip and a brotli copy beside each file of the bundle that compresses (not the images), so
// the server sends those as they are: node web/compress.js DIST
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const SKIP = /\.(gz|br|png)$/;

function walk(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, e.name);
    if (e.isDirectory()) walk(file);
    else if (!SKIP.test(e.name)) compress(file);
  }
}

function compress(file) {
  const body = fs.readFileSync(file);
  const copies = [
    [".gz", () => zlib.gzipSync(body, { level: 9 })],
    [".br", () => zlib.brotliCompressSync(body, { params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length } })],
  ];
  const mtime = fs.statSync(file).mtimeMs;
  for (const [suffix, make] of copies) {
    const out = file + suffix;
    if (fs.existsSync(out) && fs.statSync(out).mtimeMs >= mtime) continue;
    const packed = make();
    // A copy no smaller than the file is not worth its header.
    if (packed.length < body.length) fs.writeFileSync(out, packed);
    else fs.rmSync(out, { force: true });
  }
}

const dist = process.argv[2];
if (!dist) {
  console.error("usage: node web/compress.js DIST");
  process.exit(2);
}
walk(dist);
