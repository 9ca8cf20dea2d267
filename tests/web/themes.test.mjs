// The themes in the browser: the first visit brings only the theme in use (and each of its files
// once); another theme's
// sprites come as a package when it is picked, and a reload in that theme fetches it before the
// board is shown. A package that cannot come leaves the theme as it was.
import { test } from "node:test";
import assert from "node:assert/strict";
import { browserSession } from "./support/session.mjs";
import * as B from "./support/browser.mjs";

const S = browserSession();

// The colour the game paints beside its 9:16 play area on a landscape screen: the theme's.
async function besideThePlayArea(page) {
  return page.evaluate(() => {
    const c = document.getElementById("canvas");
    const s = document.createElement("canvas");
    s.width = s.height = 1;
    const g = s.getContext("2d");
    g.drawImage(c, c.width * 0.05, c.height * 0.5, 1, 1, 0, 0, 1, 1);
    return Array.from(g.getImageData(0, 0, 1, 1).data.slice(0, 3));
  });
}
const kWaterBackdrop = [0x0e, 0x41, 0x3e];
const kWoodBackdrop = [0x32, 0x23, 0x18];

function missingSprites(page) {
  return page.log.filter((l) => /Resources: sprite '.*' not found/.test(l) || /sprites are not here/.test(l));
}

async function openThemes(page) {
  await B.until(page, () => true, "a dump");
  await page.evaluate(() => window.pellux.click("ClosePanel"));  // the daily panel of a fresh store
  await B.until(page, (d) => d.daily === null, "the daily panel closed");
  // The theme list opens from the settings, which open from the pause panel.
  for (const handler of ["Pausegame", "soundclickCode", "OpenThemes"]) {
    assert.equal(await page.evaluate((h) => window.pellux.click(h), handler), true, handler);
    await new Promise((r) => setTimeout(r, 250));
  }
}

async function pick(page, theme) {
  // The button is pressed in the next frame; true once it was there.
  assert.equal(await page.evaluate((n) => window.pellux.click("click_Theme", n), theme), true);
}

test("a picked theme's sprites come when it is picked, and a reload comes back in it", { timeout: 180000 }, async (t) => {
  await S.inContext(t, async (context) => {
    const page = await B.openGame(context, S.host.url, S.quiet.url);
    assert.deepEqual(page.fetched.filter((p) => p.startsWith("/packs/")), [], "the first visit fetched a package");
    // The page's preloads are what the program takes: each large file comes once.
    for (const file of ["/pellux.wasm", "/pellux.data"])
      assert.equal(page.fetched.filter((p) => p === file).length, 1, `${file}: ${page.fetched.join(", ")}`);
    assert.deepEqual(await besideThePlayArea(page), kWoodBackdrop);
    // The theme list's previews of the other themes come with the first visit.
    await openThemes(page);
    assert.deepEqual(missingSprites(page), []);
    await page.screenshot({ path: process.env.PELLUX_THEMES_SHOT || "/dev/null" });
    await pick(page, 2);
    await B.until(page, (d) => d.theme.inUse === 2, "theme 2 in use");
    assert.ok(page.fetched.includes("/packs/sprite2.pack"), page.fetched.join(", "));
    assert.ok(!page.fetched.includes("/packs/sprite1.pack"), "a theme not picked was fetched");
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual(await besideThePlayArea(page), kWaterBackdrop);
    assert.deepEqual(missingSprites(page), []);

    // The stored pick reaches the browser's storage within the second; the reload's loading
    // screen brings the package before the board is shown in it.
    await new Promise((r) => setTimeout(r, 1000));
    page.fetched.length = 0;
    page.log.length = 0;
    await page.reload({ waitUntil: "load" });
    await B.waitReady(page);
    const d = await B.dump(page);
    assert.equal(d.theme.inUse, 2);
    assert.ok(page.fetched.includes("/packs/sprite2.pack"), page.fetched.join(", "));
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual(await besideThePlayArea(page), kWaterBackdrop);
    assert.deepEqual(missingSprites(page), []);
    await page.close();
  });
});

test("a theme whose package cannot come leaves the theme as it was; a later pick brings it", { timeout: 180000 }, async (t) => {
  await S.inContext(t, async (context) => {
    const page = await B.openGame(context, S.host.url, S.quiet.url);
    let refuse = true;
    await page.setRequestInterception(true);
    page.on("request", (r) => (refuse && r.url().endsWith("/packs/sprite1.pack") ? r.abort() : r.continue()));

    await openThemes(page);
    await pick(page, 1);
    const failed = () => page.log.some((l) => l.includes("AssetPacks: the package of 'sprite1' did not come"));
    for (let i = 0; i < 100 && !failed(); ++i) await new Promise((r) => setTimeout(r, 100));
    assert.ok(failed(), page.log.slice(-20).join("\n"));
    let d = await B.dump(page);
    assert.equal(d.theme.inUse, 0);
    const prefs = await B.dumpPrefs(page);
    assert.notEqual(prefs.SaveThemetrue1, 1, JSON.stringify(prefs));
    assert.deepEqual(await besideThePlayArea(page), kWoodBackdrop);

    refuse = false;
    await pick(page, 1);
    d = await B.until(page, (x) => x.theme.inUse === 1, "theme 1 in use once its package came");
    assert.deepEqual(missingSprites(page), []);
    await page.close();
  });
});
