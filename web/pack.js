// Packs the game's data files for the page in two parts: shuntling.data, what the first frame needs
// (the first levels, the par table, the privacy page it checks for), and shuntling-more.data, loaded after the first frame (the
// other levels and the sounds, most of the bytes). Each pack is a 4-byte little-endian length, a JSON
// list of [path, size] in the game's file system, then the files' bytes in that order.
// Run: node web/pack.js SOURCE_ROOT OUTPUT_FOLDER
"use strict";
const fs = require("fs");
const path = require("path");

// A player cannot clear this many levels before the rest arrive, even on a slow network.
const FIRST_LEVELS = 10;

function files(root, folder, test) {
  return fs.readdirSync(path.join(root, folder)).filter(test).sort()
    .map((name) => "/" + folder + "/" + name);
}

function write(root, out, list) {
  const bodies = list.map((f) => fs.readFileSync(path.join(root, f)));
  const index = Buffer.from(JSON.stringify(list.map((f, i) => [f, bodies[i].length])));
  const head = Buffer.alloc(4);
  head.writeUInt32LE(index.length);
  const tmp = out + ".tmp";
  fs.writeFileSync(tmp, Buffer.concat([head, index, ...bodies]));
  fs.renameSync(tmp, out);
}

const [root, outDir] = process.argv.slice(2);
if (!root || !outDir) {
  console.error("usage: node web/pack.js SOURCE_ROOT OUTPUT_FOLDER");
  process.exit(2);
}
const levelNumber = (f) => Number((/Level_(\d+)\.json$/.exec(f) || [])[1]);
const data = files(root, "Data", (n) => n.endsWith(".json"));
const first = data.filter((f) => !(levelNumber(f) > FIRST_LEVELS));
const later = data.filter((f) => levelNumber(f) > FIRST_LEVELS);
const sounds = files(root, "assets/sounds", (n) => n.endsWith(".ogg"));
fs.mkdirSync(outDir, { recursive: true });
write(root, path.join(outDir, "shuntling.data"), [...first, "/assets/privacy.html"]);
write(root, path.join(outDir, "shuntling-more.data"), [...later, ...sounds]);
