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
const kPaperBackdrop = [0xdc, 0xd7, 0xcf];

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

// A start whose stored theme's package cannot come (refused, or never answered: the loading screen
// gives up after its wait) and was never kept shows theme 0 for that run only: the stored pick
// stays, a package that comes late brings the theme back in the same run, and the next start
// brings it back too. A package that came is kept in the browser's storage: a start offline has it.
test("a start whose theme's package does not come keeps the player's pick", { timeout: 180000 }, async (t) => {
  await S.inContext(t, async (context) => {
    const page = await B.openGame(context, S.host.url, S.quiet.url);
    await openThemes(page);
    await pick(page, 1);
    await B.until(page, (d) => d.theme.inUse === 1, "theme 1 in use");
    // As on a visit that never kept the package (the pick just kept it).
    await page.evaluate(() => new Promise((done, fail) => {
      const FS = window.Module.FS;
      FS.unlink(window.Module.pelluxStore.dir + "/downloads/pack-sprite1.pack");
      FS.syncfs(false, (err) => (err ? fail(err) : done()));
    }));
    await new Promise((r) => setTimeout(r, 1000));  // the pick reaches the browser's storage

    let mode = "refuse";
    const held = [];
    await page.setRequestInterception(true);
    page.on("request", (r) => {
      if (!r.url().endsWith("/packs/sprite1.pack") || mode === "serve") return r.continue();
      if (mode === "refuse") return r.respond({ status: 503, body: "down" });
      held.push(r);  // never answered while held
    });
    const storedPick = async () => {
      const p = await B.dumpPrefs(page);
      return [0, 1, 2].map((i) => p[`SaveThemetrue${i}`] === 1 ? 1 : 0);
    };
    const fellBack = () => page.log.some((l) => l.includes("this run shows theme 0 and theme 1 stays the one in use"));

    // Refused: theme 0 on screen, theme 1 still the stored one, and the list says it could not come.
    await page.reload({ waitUntil: "load" });
    await B.waitReady(page);
    assert.equal((await B.dump(page)).theme.inUse, 0);
    assert.ok(fellBack(), page.log.slice(-20).join("\n"));
    assert.deepEqual(await storedPick(), [0, 1, 0]);
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual(await besideThePlayArea(page), kWoodBackdrop);
    assert.deepEqual(await storedPick(), [0, 1, 0], "the fallback reached the store");

    // Never answered: the loading screen waits about ten seconds, not the fetch's two minutes.
    mode = "hang";
    page.log.length = 0;
    const start = Date.now();
    await page.reload({ waitUntil: "load" });
    await B.waitReady(page, 40000);
    assert.ok(Date.now() - start >= 9000, `the play scene came after ${Date.now() - start} ms without its theme`);
    assert.equal(held.length, 1, "the stored theme's package was not asked for");
    assert.equal((await B.dump(page)).theme.inUse, 0);
    assert.ok(fellBack(), page.log.slice(-20).join("\n"));
    assert.deepEqual(await storedPick(), [0, 1, 0]);
    // The package comes late: the board takes the stored theme in this run.
    mode = "serve";
    await held[0].continue();
    await B.until(page, (d) => d.theme.inUse === 1, "theme 1 once its package came late");
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual(await besideThePlayArea(page), kPaperBackdrop);

    // The next start is in the stored theme.
    await page.reload({ waitUntil: "load" });
    await B.waitReady(page);
    assert.equal((await B.dump(page)).theme.inUse, 1);
    assert.deepEqual(await storedPick(), [0, 1, 0]);
    assert.deepEqual(missingSprites(page).filter((l) => !/sprites are not here/.test(l)), []);

    // Offline now: the copy kept in the browser's storage brings the theme.
    mode = "refuse";
    page.log.length = 0;
    await page.reload({ waitUntil: "load" });
    await B.waitReady(page);
    assert.equal((await B.dump(page)).theme.inUse, 1, page.log.slice(-20).join("\n"));
    assert.ok(page.log.some((l) => l.includes("the copy kept from an earlier visit is used")), page.log.slice(-20).join("\n"));
    await new Promise((r) => setTimeout(r, 300));
    assert.deepEqual(await besideThePlayArea(page), kPaperBackdrop);
    assert.deepEqual(missingSprites(page), []);
    await page.close();
  });
});
