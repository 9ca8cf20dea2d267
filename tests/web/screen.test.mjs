// The page's screen: the game's full-screen keys take the whole page full screen, and the canvas
// keeps following the page in the screen's pixels, into full screen and back.
import { test } from "node:test";
import assert from "node:assert/strict";
import { browserSession } from "./support/session.mjs";
import * as B from "./support/browser.mjs";

const S = browserSession();

// The canvas's pixels against the page's size times its density, and whether the page is full screen.
function screenState(page) {
  return page.evaluate(() => {
    const c = document.getElementById("canvas");
    return {
      full: document.fullscreenElement === document.documentElement,
      canvas: [c.width, c.height],
      page: [Math.round(innerWidth * devicePixelRatio), Math.round(innerHeight * devicePixelRatio)],
    };
  });
}

async function altEnter(page) {
  await page.keyboard.down("Alt");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Alt");
}

test("Alt+Enter takes the page full screen and back, the canvas following it", { timeout: 180000 }, async (t) => {
  await S.inContext(t, async (context) => {
    const page = await B.openGame(context, S.host.url, S.quiet.url);
    const wait = async (full) => {
      await page.waitForFunction((full) => {
        const c = document.getElementById("canvas");
        return (document.fullscreenElement === document.documentElement) === full &&
          c.width === Math.round(innerWidth * devicePixelRatio) && c.height === Math.round(innerHeight * devicePixelRatio);
      }, { timeout: 10000, polling: 100 }, full).catch(async () => {
        assert.fail(`full screen ${full} not reached: ${JSON.stringify(await screenState(page))}`);
      });
    };
    await altEnter(page);
    await wait(true);
    await altEnter(page);
    await wait(false);
    assert.deepEqual((await screenState(page)).canvas, [1280, 800]);
    // Enter held with Alt is the window's, not the game's: the daily panel is still open.
    assert.notEqual((await B.dump(page)).daily, null);
    await page.close();
  });
});
