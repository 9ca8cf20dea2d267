// The start screen in the browser looks like the desktop's headless one: the same software
// renderer draws both, so only small differences (glyph edges, an animation's phase) are allowed.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startStatic, startServices } from "./support/servers.mjs";
import * as B from "./support/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.PELLUX_WEB_DIR || path.join(root, "build-web");
const desktop = process.env.PELLUX_BIN || path.join(root, "build", "pellux");

let host, quiet, chromium, tmp;
before(async () => {
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), "pellux-look-"));
  host = await startStatic(site);
  quiet = await startServices();
  chromium = await B.launch();
});
after(async () => {
  if (chromium && chromium.close) await chromium.close();
  if (host) await host.close();
  if (quiet) await quiet.close();
  fs.rmSync(tmp, { recursive: true, force: true });
});

// Both pictures decoded by the browser; per-channel differences over every pixel.
async function compare(page, a, b) {
  return page.evaluate(async (a, b) => {
    const load = (src) => new Promise((ok, fail) => {
      const img = new Image();
      img.onload = () => ok(img);
      img.onerror = () => fail(new Error("a picture did not decode"));
      img.src = src;
    });
    const pixels = (img) => {
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const [ia, ib] = [await load(a), await load(b)];
    if (ia.width !== ib.width || ia.height !== ib.height) {
      return { size: `${ia.width}x${ia.height} against ${ib.width}x${ib.height}` };
    }
    const [pa, pb] = [pixels(ia), pixels(ib)];
    let sum = 0, far = 0;
    for (let i = 0; i < pa.length; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(pa[i + k] - pb[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 48) far++;
    }
    const count = pa.length / 4;
    return { mean: sum / (count * 3), farShare: far / count };
  }, a, b);
}

test("the start screen looks like the desktop's headless one", { timeout: 180000 }, async (t) => {
  if (chromium.skip) return t.skip(chromium.skip);
  if (!fs.existsSync(desktop)) return t.skip(`no desktop program at ${desktop}`);
  const script = path.join(tmp, "start.txt");
  const desktopShot = path.join(tmp, "desktop.png");
  fs.writeFileSync(script, `frames 30\nclick ClosePanel\nframes 90\nscreenshot ${desktopShot}\n`);
  execFileSync(desktop, ["--headless", "--data-dir", path.join(tmp, "data"), "--seed", "3", "--now",
    "2027-01-02T08:00:00", "--script", script], { env: { ...process.env, SDL_VIDEODRIVER: "offscreen", SDL_AUDIODRIVER: "dummy" } });

  const context = await chromium.browser.createBrowserContext();
  try {
    // 540 x 960 CSS pixels at one pixel each: the desktop's default output size.
    const page = await B.openGame(context, host.url, quiet.url, { viewport: { width: 540, height: 960, deviceScaleFactor: 1 } });
    assert.equal(await page.evaluate(() => window.pellux.click("ClosePanel")), true);
    // The desktop's picture has the banner up (it comes within two seconds of game time).
    await B.until(page, (d) => d.daily === null && d.panels.objTaptap && d.banner !== null,
      "the start overlay under a shown banner");
    await new Promise((r) => setTimeout(r, 1500));
    // The canvas's own pixels (a screenshot of the element sometimes caught the compositor before
    // it had the canvas's layer, all page background).
    const web = await page.evaluate(() => document.getElementById("canvas").toDataURL("image/png").split(",")[1]);
    // PELLUX_LOOK_DIR=DIR keeps both pictures for a look.
    if (process.env.PELLUX_LOOK_DIR) {
      fs.writeFileSync(path.join(process.env.PELLUX_LOOK_DIR, "web-start.png"), web, "base64");
      fs.copyFileSync(desktopShot, path.join(process.env.PELLUX_LOOK_DIR, "desktop-start.png"));
    }
    const result = await compare(page, `data:image/png;base64,${web}`,
      `data:image/png;base64,${fs.readFileSync(desktopShot).toString("base64")}`);
    assert.equal(result.size, undefined, `sizes differ: ${result.size}`);
    assert.ok(result.mean < 6 && result.farShare < 0.03,
      `the pictures differ: mean ${result.mean.toFixed(2)} per channel, ${(result.farShare * 100).toFixed(1)} % of pixels far apart`);
    await page.close();
  } finally {
    await context.close();
  }
});
