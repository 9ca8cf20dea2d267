// The web build in Chromium, headless: real mouse and touch events play, the browser's storage
// keeps the board across a reload and a closed tab, and the services come through the page's fetch.
import { test } from "node:test";
import assert from "node:assert/strict";
import { startServices } from "./support/servers.mjs";
import { browserSession } from "./support/session.mjs";
import * as B from "./support/browser.mjs";

const S = browserSession();

function board(d) {
  return d.blocks.map((b) => `${b.cot}:${b.hang}=${b.id}`).sort();
}

// The daily panel opens over a fresh store's board; the start overlay then waits for a tap.
async function startPlay(page, press) {
  await B.until(page, () => true, "a dump");
  assert.equal(await page.evaluate(() => window.pellux.click("ClosePanel")), true, "the daily panel was open");
  await B.until(page, (d) => d.daily === null && d.panels.objTaptap, "the start overlay");
  await press(0.5, 0.5);
  return B.until(page, (d) => d.okplay, "play started by the tap");
}

async function shoot(page, press, column, before) {
  // A shot is taken once the last one has landed, as a player sees it land before tapping again.
  await B.until(page, (d) => d.okplay && !d.checkClick, "the last shot landed");
  await new Promise((r) => setTimeout(r, 300));
  await press(B.kColumnX[column], B.kColumnY);
  return B.until(page, (d) => d.blocks.length > before.blocks.length && d.hang[column] > before.hang[column],
    `a block shot into column ${column}`);
}

function mouse(page) {
  return async (fx, fy) => {
    const p = await B.point(page, fx, fy);
    // About as long as a person holds a click.
    await page.mouse.click(p.x, p.y, { delay: 100 });
  };
}

function finger(page) {
  return async (fx, fy) => {
    const p = await B.point(page, fx, fy);
    await page.touchscreen.tap(p.x, p.y);
  };
}

test("a mouse starts play and shoots, and a reload continues the board", { timeout: 180000 }, async (t) => {
  await S.inContext(t, async (context) => {
    let page = await B.openGame(context, S.host.url, S.quiet.url);
    const press = mouse(page);
    let d = await startPlay(page, press);
    d = await shoot(page, press, 2, d);
    d = await shoot(page, press, 0, d);
    assert.deepEqual(d.hang, [1, 0, 1, 0, 0]);
    const shotBoard = board(d);

    // The canvas fills the landscape viewport (the game draws the theme's colour beside its play area).
    const box = await (await page.$("#canvas")).boundingBox();
    assert.deepEqual([box.width, box.height], [1280, 800]);

    // The store reaches the browser's storage within the second after a shot (the next test
    // closes a tab at that second).
    await new Promise((r) => setTimeout(r, 1000));
    await page.reload({ waitUntil: "load" });
    await B.waitReady(page);
    d = await B.until(page, (x) => x.blocks.length === shotBoard.length, "the stored board back");
    assert.deepEqual(board(d), shotBoard);
    await page.close();
  });
});

test("touch plays at a phone's size, drawn sharp at the screen's density", { timeout: 180000 }, async (t) => {
  await S.inContext(t, async (context) => {
    const page = await B.openGame(context, S.host.url, S.quiet.url, { viewport: B.kPhone });
    // 390 x 844 CSS pixels at three device pixels each: the canvas is the whole screen, in its pixels.
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height };
    });
    assert.deepEqual(canvas, { w: 1170, h: 2532, cssW: 390, cssH: 844 });
    // The picture covers the canvas to its bottom corner (the bottom bar), and is drawn at that
    // density: a picture of 390 x 844 scaled up three times would have no edge inside its 3 x 3 cells.
    const look = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const px = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      const at = (x, y) => (y * c.width + x) * 4;
      const differ = (a, b) => Math.max(...[0, 1, 2].map((k) => Math.abs(px[a + k] - px[b + k]))) > 8;
      let inside = 0, across = 0;
      for (let y = 0; y < c.height; y += 7) {
        for (let x = 0; x + 1 < c.width; ++x) {
          if (differ(at(x, y), at(x + 1, y))) x % 3 === 2 ? ++across : ++inside;
        }
      }
      const corner = at(Math.floor(c.width * 0.9), Math.floor(c.height * 0.98));
      return { corner: Array.from(px.slice(corner, corner + 4)), inside, across };
    });
    const [r, g, b, a] = look.corner;
    assert.ok(a === 255 && r + g + b > 30, `bottom corner pixel ${look.corner}`);
    // Edges fall inside the cells about twice as often as across them at full density.
    assert.ok(look.across > 100 && look.inside > look.across, `edges inside 3 x 3 cells ${look.inside}, across ${look.across}`);
    const press = finger(page);
    let d = await startPlay(page, press);
    d = await shoot(page, press, 4, d);
    d = await shoot(page, press, 4, d);
    assert.equal(d.hang[4] >= 1, true);

    // Turned to landscape: the canvas follows in the screen's pixels and the picture fills it anew
    // (the theme's colour beside the play area, the play area's middle drawn).
    await page.setViewport({ ...B.kPhone, width: 844, height: 390, isLandscape: true });
    const turned = await page.waitForFunction(() => {
      const c = document.getElementById("canvas");
      if (c.width !== 2532 || c.height !== 1170) return false;
      const px = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
      const at = (fx, fy) => Array.from(px.slice((Math.floor(fy * c.height) * c.width + Math.floor(fx * c.width)) * 4).slice(0, 4));
      return { side: at(0.05, 0.5), middle: at(0.5, 0.9) };
    }, { timeout: 10000, polling: 100 }).then((h) => h.jsonValue());
    assert.equal(turned.side[3], 255, `side pixel ${turned.side}`);
    assert.ok(turned.middle[3] === 255 && turned.middle.slice(0, 3).some((v, k) => v !== turned.side[k]),
      `the play area's middle ${turned.middle} against the side ${turned.side}`);
    await page.close();
  });
});

// Every node that feeds the speakers also feeds an analyser the test reads: what the page plays.
function tapTheSpeakers() {
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (target, ...rest) {
    const result = connect.call(this, target, ...rest);
    if (target instanceof AudioDestinationNode && !window.pelluxSpeakers) {
      window.pelluxSpeakers = this.context.createAnalyser();
      window.pelluxSpeakers.fftSize = 2048;
      connect.call(this, window.pelluxSpeakers);
    }
    return result;
  };
}

// The loudest sample of each of `windows` stretches of 50 ms that the speakers got, in turn.
async function speakerPeaks(page, windows) {
  return page.evaluate(async (n) => {
    const a = window.pelluxSpeakers;
    if (!a) return [];
    const samples = new Float32Array(a.fftSize);
    const peaks = [];
    for (let i = 0; i < n; ++i) {
      await new Promise((r) => setTimeout(r, 50));
      a.getFloatTimeDomainData(samples);
      peaks.push(samples.reduce((m, v) => Math.max(m, Math.abs(v)), 0));
    }
    return peaks;
  }, windows);
}

test("the music sounds from the first click on and stops while the tab is hidden", { timeout: 180000 }, async (t) => {
  await S.inContext(t, async (context) => {
    const page = await B.openGame(context, S.host.url, S.quiet.url, { beforeLoad: tapTheSpeakers });
    await startPlay(page, mouse(page));
    // The effects of the start tap are over after a second; what goes on sounding is the music.
    await new Promise((r) => setTimeout(r, 1000));
    const state = () => page.evaluate(() => Module.SDL2.audioContext.state);
    assert.equal(await state(), "running", page.log.slice(-20).join("\n"));
    const playing = await speakerPeaks(page, 30);
    const silent = playing.filter((p) => p < 0.002).length;
    assert.ok(playing.length === 30 && silent <= 2, `peaks of the music, 50 ms apart: ${playing.map((p) => p.toFixed(3))}`);
    assert.ok(Math.max(...playing) < 0.5, "the music plays at its quiet volume");
    assert.ok(page.log.some((l) => l.includes("Audio: mixer open")), page.log.join("\n"));
    assert.ok(!page.log.some((l) => /Audio: (clip|could not)/.test(l)), page.log.join("\n"));

    const hide = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await hide(true);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "suspended", { timeout: 5000 });
    await hide(false);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", { timeout: 5000 });
    const again = await speakerPeaks(page, 10);
    assert.ok(again.filter((p) => p >= 0.002).length >= 8, `after the tab came back: ${again.map((p) => p.toFixed(3))}`);
    await page.close();
  });
});

test("a tab closed a second after a shot reopens with that shot", { timeout: 180000 }, async (t) => {
  await S.inContext(t, async (context) => {
    let page = await B.openGame(context, S.host.url, S.quiet.url);
    const press = mouse(page);
    let d = await startPlay(page, press);
    d = await shoot(page, press, 1, d);
    const shotBoard = board(d);
    await new Promise((r) => setTimeout(r, 1000));
    await page.close();

    page = await B.openGame(context, S.host.url, S.quiet.url);
    d = await B.until(page, (x) => x.blocks.length === shotBoard.length, "the shot back after the tab closed");
    assert.deepEqual(board(d), shotBoard);
    await page.close();
  });
});

test("the remote record from a loopback services host is applied", { timeout: 180000 }, async (t) => {
  if (S.chromium.skip) return t.skip(S.chromium.skip);
  const record = {
    remoteAds: 1,
    timeIntersitialDefault: 30,
    countries: [
      { code: "VN", banner: "FAN-VIREO", inter: "VIREO", reward: "APPLOVIN", native: "ADMOB" },
      { code: "global", banner: "ADMOB", inter: "ADMOB", reward: "ADMOB", native: "ADMOB" },
    ],
  };
  const services = await startServices({ countryCode: "VN", record });
  try {
    await S.inContext(t, async (context) => {
      const page = await B.openGame(context, S.host.url, services.url);
      const d = await B.until(page, (x) => x.services.source === "remote" && x.services.countryCode === "VN",
        "the remote record applied");
      assert.deepEqual(d.services.banner, ["FAN", "VIREO"]);
      assert.deepEqual(d.services.inter, ["VIREO"]);
      assert.ok(services.requests.some((r) => r.includes("/remote-config.json")), services.requests.join(", "));
      await page.close();
    });
  } finally {
    await services.close();
  }
});

test("a still page rests between timer calls and the first input wakes it", { timeout: 180000 }, async (t) => {
  await S.inContext(t, async (context) => {
    const page = await B.openGame(context, S.host.url, S.quiet.url);
    const press = mouse(page);
    await startPlay(page, press);
    assert.equal(await page.evaluate(() => window.pellux.click("Pausegame")), true);
    await B.until(page, (d) => d.panels.objPause, "the pause panel");
    // emscripten's loop: on the animation frames ("rAF") while anything moves, on a timer once still.
    const method = () => page.evaluate(() => Browser.mainLoop.method);
    await page.waitForFunction(() => Browser.mainLoop.method === "timeout", { timeout: 10000, polling: 50 });
    // The pointer moving over the page is input: the next animation frame runs, not the timer's call.
    const p = await B.point(page, 0.2, 0.2);
    await page.mouse.move(p.x, p.y);
    assert.equal(await method(), "rAF");
    // Still again, it rests again; a click through the panel still plays (the panel closes).
    await page.waitForFunction(() => Browser.mainLoop.method === "timeout", { timeout: 10000, polling: 50 });
    assert.equal(await page.evaluate(() => window.pellux.click("Playgame")), true);
    await B.until(page, (d) => !d.panels.objPause, "the pause panel closed");
    await page.close();
  });
});
