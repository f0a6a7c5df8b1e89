// The scripted driver's scripts, run by the web bundle's page (index.html?script=NAME) in headless
// chromium: each must end as it does on the desktop's headless platform.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert");
const fs = require("fs");
const path = require("path");
const b = require("./browser.js");

const SCRIPTS = path.join(__dirname, "../scripts");
// What a script other than a plain pass ends with: its status and a line it must print.
const EXPECTED = { "bad-line.script": { status: 2, line: "line 3: unknown command 'jump'" } };

const web = b.useBrowser();

async function runScript(name) {
  const page = await web.browser.newPage();
  const seen = b.watchConsole(page);
  await page.goto(web.server.url + "index.html?script=" + encodeURIComponent(name));
  await page.waitForFunction(() => document.getElementById("driver-result").textContent.length > 0,
    { timeout: 180000, polling: 100 });
  const text = await page.$eval("#driver-result", (e) => e.textContent);
  await page.close();
  return { result: JSON.parse(text), seen };
}

for (const name of fs.readdirSync(SCRIPTS).filter((n) => n.endsWith(".script")).sort()) {
  test("driver script " + name + " in the browser", async () => {
    const { result, seen } = await runScript(name);
    const want = EXPECTED[name] || { status: 0 };
    assert.strictEqual(result.status, want.status, seen.lines.slice(-5).join("\n"));
    if (want.line) assert.ok(seen.lines.some((l) => l.includes(want.line)), "prints: " + want.line);
    if (want.status === 0) {
      assert.ok(result.dump && typeof result.dump.scene === "string", "the last state is reported");
      assert.deepStrictEqual(seen.errors, []);
    }
  });
}

test("a driver page with a bad script name says so and runs nothing", async () => {
  const { result, seen } = await runScript("..%2Fsecret");
  assert.strictEqual(result.status, 2);
  assert.match(result.error, /Bad script name/);
  assert.ok(seen.errors.length > 0);
});
