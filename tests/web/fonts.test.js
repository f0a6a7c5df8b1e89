// The bundle's fonts are cut down to the glyphs the game draws: every character of every string in
// the game's code, and every icon of its icon table, must be in them (the play test holds what is
// drawn while playing against them too).
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const b = require("./browser.js");

const ROOT = path.join(__dirname, "../..");

function sources(dir) {
  const out = [];
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, e.name);
    if (e.isDirectory()) out.push(...sources(file));
    else if (/\.(cpp|h)$/.test(e.name)) out.push(file);
  }
  return out;
}

// The string literals of a C++ source, their escapes decoded, comments and character literals skipped.
function stringLiterals(text) {
  const found = [];
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (c === "/" && text[i + 1] === "/") {
      i = text.indexOf("\n", i);
      if (i < 0) break;
    } else if (c === "/" && text[i + 1] === "*") {
      i = text.indexOf("*/", i + 2) + 1;
      if (i <= 0) break;
    } else if (c === "'") {
      for (++i; i < text.length && text[i] !== "'"; ++i) if (text[i] === "\\") ++i;
    } else if (c === '"') {
      const bytes = [];
      for (++i; i < text.length && text[i] !== '"'; ++i) {
        if (text[i] !== "\\") {
          bytes.push(...Buffer.from(text[i]));
          continue;
        }
        const e = text[++i];
        if (e === "x") {
          const hex = /^[0-9a-fA-F]+/.exec(text.slice(i + 1))[0];
          bytes.push(parseInt(hex, 16) & 255);
          i += hex.length;
        } else if (e === "u" || e === "U") {
          const n = e === "u" ? 4 : 8;
          bytes.push(...Buffer.from(String.fromCodePoint(parseInt(text.slice(i + 1, i + 1 + n), 16))));
          i += n;
        } else {
          bytes.push(...Buffer.from({ n: "\n", t: "\t", r: "\r", 0: "\0" }[e] || e));
        }
      }
      found.push(Buffer.from(bytes).toString("utf8"));
    }
  }
  return found;
}

test("every character of the game's strings is in its text fonts", () => {
  const regular = b.fontCodepoints(path.join(b.DIST, b.FONT_FILES[0]));
  const bold = b.fontCodepoints(path.join(b.DIST, b.FONT_FILES[1]));
  const missing = new Map();
  let literals = 0;
  for (const dir of ["app", "scenes", "game", "engine"]) {
    for (const file of sources(path.join(ROOT, dir))) {
      for (const literal of stringLiterals(fs.readFileSync(file, "utf8"))) {
        ++literals;
        for (const ch of literal) {
          const code = ch.codePointAt(0);
          if (code < 0x20) continue;  // line breaks and tabs are laid out, not drawn
          if (!regular.has(code) || !bold.has(code))
            missing.set(ch, path.relative(ROOT, file) + ": " + JSON.stringify(literal));
        }
      }
    }
  }
  assert.ok(literals > 100, "the game's strings were read: " + literals);
  assert.deepStrictEqual([...missing.entries()], [], "characters the fonts lack (add them to WEB_TEXT_GLYPHS)");
  // And the cut is a cut: a character no caption uses is not carried.
  assert.ok(!regular.has(0x4e00), "the text font is cut down");
});

test("every icon of the icon table is in the icon font", () => {
  const icons = b.fontCodepoints(path.join(b.DIST, b.FONT_FILES[2]));
  const table = fs.readFileSync(path.join(ROOT, "engine/render/gl/Icons.cpp"), "utf8");
  const entries = [...table.matchAll(/\{"([a-z-]+)",\s*0x([0-9a-fA-F]+)\}/g)];
  assert.ok(entries.length > 10, "the icon table was read");
  const missing = entries.filter((m) => !icons.has(parseInt(m[2], 16))).map((m) => m[1]);
  assert.deepStrictEqual(missing, [], "icons the font lacks");
});
