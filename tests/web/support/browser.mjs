// Debian's Chromium, headless, driven by puppeteer-core; the game's page opened and played with
// real mouse and touch events.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

export const kChromium = process.env.PELLUX_CHROMIUM || "/usr/bin/chromium";
// A fixed clock and seed: the same start on every run (the daily panel opens on a fresh store).
export const kQuery = "seed=3&now=2027-01-02T08:00:00";

// Root in a container has no sandbox to drop into; nothing but our pages is loaded. No name but
// 127.0.0.1 resolves, so nothing the page or the browser asks for leaves the machine.
export const kArgs = ["--no-sandbox", "--disable-dev-shm-usage", "--no-first-run", "--no-default-browser-check",
  "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"];

// Chromium with a profile of its own (its IndexedDB is the game's store), or the reason it
// cannot start, for the test to skip with.
export async function launch() {
  if (!fs.existsSync(kChromium)) return { skip: `no Chromium at ${kChromium} (scripts/setup installs it)` };
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pellux-chromium-"));
  try {
    const browser = await puppeteer.launch({
      executablePath: kChromium,
      headless: true,
      userDataDir: profile,
      args: kArgs,
    });
    return {
      browser,
      close: async () => {
        await browser.close();
        fs.rmSync(profile, { recursive: true, force: true });
      },
    };
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    return { skip: `Chromium cannot start: ${e.message.split("\n")[0]}` };
  }
}

export const kDesktop = { width: 1280, height: 800, deviceScaleFactor: 1 };
export const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Opens the page with its services at `services` (a loopback host: a windowed run would otherwise
// ask the shipped addresses) and waits for the play scene's first frame; the page's console is
// kept for the failure message, and the paths it fetched in page.fetched. `beforeLoad` (a function)
// runs in the page before its own scripts.
export async function openGame(browser, base, services, { viewport = kDesktop, query = kQuery, beforeLoad } = {}) {
  const page = await browser.newPage();
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const log = [];
  page.on("console", (m) => log.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => log.push(`pageerror: ${e.message}`));
  page.log = log;
  // What the page fetched, by path (the asset packages are fetched when needed).
  page.fetched = [];
  page.on("response", (r) => page.fetched.push(new URL(r.url()).pathname));
  await page.setViewport(viewport);
  await page.goto(`${base}/?${query}&services-url=${encodeURIComponent(services)}`, { waitUntil: "load" });
  await waitReady(page);
  return page;
}

export async function waitReady(page, timeout = 90000) {
  try {
    await page.waitForFunction(() => window.pellux && window.pellux.ready, { timeout, polling: 100 });
  } catch (e) {
    throw new Error(`the play scene never drew its first frame:\n${page.log.slice(-30).join("\n")}`);
  }
}

export async function dump(page) {
  const text = await page.evaluate(() => window.pellux.dump());
  return JSON.parse(text);
}

export async function dumpPrefs(page) {
  return JSON.parse(await page.evaluate(() => window.pellux.dumpPrefs()));
}

// Polls the dump until check(dump) holds; returns that dump.
export async function until(page, check, what, timeout = 20000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await dump(page);
    if (check(last)) return last;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`${what}: not within ${timeout} ms; last dump ${JSON.stringify(last).slice(0, 600)}`);
}

// A point of the play area (the largest 9:16 box of the canvas, centred), as fractions of its width
// and height, in page coordinates.
export async function point(page, fx, fy) {
  const box = await (await page.$("#canvas")).boundingBox();
  const w = Math.min(box.width, (box.height * 9) / 16), h = (w * 16) / 9;
  const x0 = box.x + (box.width - w) / 2, y0 = box.y + (box.height - h) / 2;
  return { x: x0 + w * fx, y: y0 + h * fy };
}

// The columns' middles, fractions of the play area: a tap anywhere on a column shoots into it.
export const kColumnX = [0.204, 0.352, 0.5, 0.645, 0.793];
export const kColumnY = 0.7;
