// Makes the home-screen icons from the game's own pet: level 1 drawn at three times 1280x720 in
// headless chromium, the left pet cut out and scaled (ImageMagick). Run after scripts/build-web.sh:
//   node web/make-icons.js
"use strict";
const path = require("path");
const { execFileSync } = require("child_process");
const b = require("../tests/web/browser.js");

const ROOT = path.join(__dirname, "..");
(async () => {
  const server = await b.serve(path.join(ROOT, "build/web/dist"));
  const browser = await b.launch();
  const shot = "/tmp/shuntling-icon-source.png";
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 720, deviceScaleFactor: 3 });
    await page.goto(server.url + "index.html");
    await b.waitState(page, (s) => s.canPlay && !s.blocks.some((k) => k.moving), "play");
    await page.screenshot({ path: shot });
  } finally {
    await browser.close();
    await server.close();
  }
  for (const size of [192, 512])
    // 256 colours, dithered: half the bytes, and no difference to see at an icon's size.
    execFileSync("convert", [shot, "-crop", "430x430+950+860", "+repage", "-resize", `${size}x${size}`,
      "-strip", "-dither", "FloydSteinberg", "-colors", "256", "PNG8:" + path.join(ROOT, `web/page/icon-${size}.png`)]);
  console.log("Icons written to web/page/");
})();
