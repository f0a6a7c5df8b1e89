// Takes the web build's screenshots for the docs: node tests/web/screenshots.js [OUT_FOLDER]
// The phone's are taken at its own pixel ratio (3) and kept at 390 pixels wide; the notched one has
// a notch's and a home bar's safe-area insets emulated.
"use strict";
const fs = require("fs");
const path = require("path");
const b = require("./browser.js");
const DIST = process.env.SHUNTLING_WEB_DIST || path.join(__dirname, "../../build/web/dist");
const OUT = process.argv[2] || path.join(__dirname, "../../docs");

// A PNG scaled to width pixels wide, by the browser's own resampling.
async function scaled(browser, png, width) {
  const page = await browser.newPage();
  try {
    const data = await page.evaluate(async (src, width) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = Math.round(image.height * width / image.width);
      const g = canvas.getContext("2d");
      g.imageSmoothingQuality = "high";
      g.drawImage(image, 0, 0, canvas.width, canvas.height);
      return canvas.toDataURL("image/png");
    }, "data:image/png;base64," + png.toString("base64"), width);
    return Buffer.from(data.split(",")[1], "base64");
  } finally {
    await page.close();
  }
}

(async () => {
  const server = await b.serve(DIST);
  const browser = await b.launch();
  try {
    for (const [name, viewport, insets] of [
      ["screenshot-web-phone.png", b.PHONE, null],
      ["screenshot-web-phone-notch.png", b.PHONE, { top: 47, bottom: 34 }],
      ["screenshot-web-desktop.png", { width: 1280, height: 720, deviceScaleFactor: 1 }, null],
    ]) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport(viewport);
      if (insets) await (await page.createCDPSession()).send("Emulation.setSafeAreaInsetsOverride", { insets });
      await page.goto(server.url + "index.html");
      // The title's buttons have come in and the board is still.
      await b.waitState(page, (s) => s.canPlay && !s.blocks.some((k) => k.moving) &&
        Object.entries(s.widgets).some(([n, w]) => n === "HomeButton" && w.shown), "play");
      await new Promise((r) => setTimeout(r, 500));
      let png = await page.screenshot();
      if (viewport.deviceScaleFactor !== 1) png = await scaled(browser, png, viewport.width);
      fs.writeFileSync(path.join(OUT, name), png);
      console.log("Saved " + path.join(OUT, name) + " (" + png.length + " bytes)");
      await context.close();
    }
  } finally {
    await browser.close();
    await server.close();
  }
})();
