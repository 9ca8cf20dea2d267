// The promotion's start video plays in the page: the clip the project ships (VP8 in WebM, which
// the desktop's decoder takes too) through the browser's own decoder, its frames drawn.
import { test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { startServices } from "./support/servers.mjs";
import { browserSession, kRoot } from "./support/session.mjs";
import * as B from "./support/browser.mjs";

const S = browserSession();
const assets = path.join(kRoot, "assets");

test("the shipped promotion clip plays in the page", { timeout: 180000 }, async (t) => {
  if (S.chromium.skip) return t.skip(S.chromium.skip);
  const record = JSON.parse(fs.readFileSync(path.join(assets, "jsonData.json"), "utf8"));
  const files = {
    "/icon.png": { type: "image/png", body: fs.readFileSync(path.join(assets, "promo/promo_icon.png")) },
    "/banner.png": { type: "image/png", body: fs.readFileSync(path.join(assets, "promo/promo_banner.png")) },
    "/clip.webm": { type: "video/webm", body: fs.readFileSync(path.join(assets, "promo/promo_clip.webm")) },
  };
  // The addresses are the services host's own, known once it listens.
  const services = await startServices({ countryCode: "VN", record, files });
  Object.assign(record, {
    enableCrossPromotion: 1,
    iconUrl: `${services.url}/icon.png`,
    bannerUrl: `${services.url}/banner.png`,
    videoUrl: `${services.url}/clip.webm`,
    videoUrlEndGame: `${services.url}/clip.webm`,
  });
  try {
    await S.inContext(t, async (context) => {
      const page = await B.openGame(context, S.host.url, services.url);
      await page.evaluate(() => window.pellux.click("ClosePanel"));
      const first = await B.until(page, (d) => d.services.promo.startVideo.playing && d.services.promo.startVideo.frames > 0,
        "the start video playing", 30000);
      // "frames": the video's pictures shown on the screen.
      await B.until(page, (d) => d.services.promo.startVideo.frames > first.services.promo.startVideo.frames + 10,
        "the start video's frames advancing", 20000);
      // PELLUX_LOOK_DIR=DIR keeps the picture for a look.
      if (process.env.PELLUX_LOOK_DIR) {
        const shot = await page.evaluate(() => document.getElementById("canvas").toDataURL("image/png").split(",")[1]);
        fs.writeFileSync(path.join(process.env.PELLUX_LOOK_DIR, "web-promo.png"), shot, "base64");
      }
      assert.ok(services.requests.some((r) => r.includes("/clip.webm")), services.requests.join(", "));
      assert.ok(!page.log.some((l) => l.includes("cannot play the video")), page.log.join("\n"));
      await page.close();
    });
  } finally {
    await services.close();
  }
});
