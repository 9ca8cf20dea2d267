// The web figures of bench/run-web, measured in Debian's Chromium, headless, from a static server
// on 127.0.0.1: download size of a first visit (gzip), navigation to the first play frame against
// the floor page, CPU of the page with nothing moving. Prints one "key=value" line per figure.
//
//   node bench/web/measure.mjs SITE_DIR RUNS
import { createRequire } from "node:module";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { startStatic, startServices } from "../../tests/web/support/servers.mjs";
import { kArgs } from "../../tests/web/support/browser.mjs";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const require = createRequire(path.join(root, "tests/web/package.json"));
const puppeteer = require("puppeteer-core");

const [site, runsText] = process.argv.slice(2);
const runs = Number(runsText || 5);
const chromium = process.env.PELLUX_CHROMIUM || "/usr/bin/chromium";
const host = await startStatic(site);
// Services from a loopback host that has no record (the shipped one applies), as in the tests.
const quiet = await startServices();
const query = `seed=3&now=2027-01-02T08:00:00&services-url=${encodeURIComponent(quiet.url)}`;

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pellux-bench-chromium-"));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: kArgs,
});

// A first visit: a fresh context (no cache, no storage), 540 x 960 at one pixel each. Resolves
// with the time from navigation to the moment ready() held, checked every animation frame.
async function visit(url, ready, onPage) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  const fetched = [];
  page.on("response", (r) => fetched.push(new URL(r.url()).pathname));
  await page.goto(url, { waitUntil: "load" });
  const at = await page.waitForFunction(ready, { polling: "raf", timeout: 120000 });
  const ms = await at.jsonValue();
  const extra = onPage ? await onPage(page) : null;
  // Where the time went: the game's marks of its start (page.js, app/FrameLoopWeb.cpp) and when
  // each file had arrived.
  const timeline = await page.evaluate(() => ({
    marks: performance.getEntriesByType("mark").filter((m) => m.name.startsWith("pellux:"))
      .map((m) => [m.name.slice("pellux:".length), m.startTime]),
    files: performance.getEntriesByType("resource").map((e) => [new URL(e.name).pathname, e.responseEnd]),
  }));
  await context.close();
  return { ms, fetched, extra, timeline };
}

const gameReady = () => window.pellux && window.pellux.ready && performance.now();
const floorReady = () => window.floorDrawnAt;

// CPU of every Chromium process over a span, from /proc (user + system ticks).
function processTree(rootPid) {
  const kids = new Map();
  for (const name of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const ppid = Number(fields[1]);
      if (!kids.has(ppid)) kids.set(ppid, []);
      kids.get(ppid).push(Number(name));
    } catch (e) {
      // gone meanwhile
    }
  }
  const all = [rootPid];
  for (let i = 0; i < all.length; ++i) all.push(...(kids.get(all[i]) || []));
  return all;
}
function cpuTicks(pids) {
  let ticks = 0;
  for (const pid of pids) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch (e) {
      // gone meanwhile
    }
  }
  return ticks;
}
const kTicksPerSecond = 100;

try {
  const floor = [], game = [], timelines = [];
  let firstVisit = null;
  for (let i = 0; i < runs; ++i) {
    // Alternated, so a busy moment of the machine falls on both alike.
    floor.push((await visit(`${host.url}/bench/floor.html`, floorReady)).ms);
    const g = await visit(`${host.url}/?${query}`, gameReady);
    game.push(g.ms);
    timelines.push(g.timeline);
    if (!firstVisit) firstVisit = g.fetched;
  }
  // The start's steps in order, each the median over the visits of when it was reached.
  const steps = new Map();
  const reached = (name, ms) => {
    if (!steps.has(name)) steps.set(name, []);
    steps.get(name).push(ms);
  };
  for (const t of timelines) {
    for (const [file, end] of t.files) reached(`${file} arrived`, end);
    for (const [name, at] of t.marks) reached(name, at);
  }
  const order = [...steps].map(([name, v]) => [name, median(v)]).sort((a, b) => a[1] - b[1]);
  console.log(`start_steps=${order.map(([name, ms]) => `${name}:${ms.toFixed(0)}`).join(";")}`);
  // What the first visit fetched, each file as a host would send it gzipped.
  let gzipBytes = 0, rawBytes = 0;
  const files = [...new Set(firstVisit)].map((p) => (p.endsWith("/") ? p + "index.html" : p));
  const each = [];
  for (const p of files) {
    const file = path.join(site, p);
    if (!fs.existsSync(file)) continue;
    const body = fs.readFileSync(file);
    const gz = zlib.gzipSync(body, { level: 6 }).length;
    rawBytes += body.length;
    gzipBytes += gz;
    each.push(`${p}:${body.length}:${gz}`);
  }
  console.log(`first_visit_each=${each.join(",")}`);
  console.log(`first_visit_files=${files.join(",")}`);
  console.log(`first_visit_bytes=${rawBytes}`);
  console.log(`first_visit_gzip_bytes=${gzipBytes}`);
  console.log(`floor_first_frame_ms=${median(floor).toFixed(1)}`);
  console.log(`game_first_play_frame_ms=${median(game).toFixed(1)}`);

  // The game's frame on a full board in WebAssembly (Google Benchmark's CSV; real time, as the
  // desktop figure beside it is taken).
  {
    const args = ["--benchmark_filter=^BM_FullBoardFrameWithChains/physics:1/", "--benchmark_format=csv",
      `--benchmark_repetitions=${runs}`, "--benchmark_report_aggregates_only=true"];
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${host.url}/bench/frame.html?${args.map((a) => "arg=" + encodeURIComponent(a)).join("&")}`);
    await page.waitForFunction(() => window.benchDone || window.benchFailed, { polling: 200, timeout: 600000 });
    const failed = await page.evaluate(() => window.benchFailed);
    if (failed) throw new Error(`the web frame benchmark stopped: ${failed}`);
    const lines = await page.evaluate(() => window.benchLines);
    const row = lines.find((l) => l.includes("_median")) || lines.find((l) => l.startsWith('"BM_'));
    // name,iterations,real_time,cpu_time,time_unit
    const [, , real, , unit] = row.split(",");
    const factor = { ns: 0.001, us: 1, ms: 1000, s: 1e6 }[unit];
    console.log(`wasm_frame_us=${(Number(real) * factor).toFixed(3)}`);
    await context.close();
  }

  // Nothing moving: the pause panel over a started board, 3 s to settle, then 10 s counted.
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
  await page.goto(`${host.url}/?${query}`, { waitUntil: "load" });
  await page.waitForFunction(gameReady, { polling: 100, timeout: 120000 });
  await page.evaluate(() => window.pellux.click("ClosePanel"));
  await new Promise((r) => setTimeout(r, 1000));
  await page.evaluate(() => window.pellux.click("taptap"));
  await new Promise((r) => setTimeout(r, 1000));
  const paused = await page.evaluate(() => window.pellux.click("Pausegame"));
  await new Promise((r) => setTimeout(r, 3000));
  const pids = processTree(browser.process().pid);
  const t0 = cpuTicks(pids), w0 = Date.now();
  await new Promise((r) => setTimeout(r, 10000));
  const t1 = cpuTicks(pids), w1 = Date.now();
  const share = ((t1 - t0) / kTicksPerSecond) / ((w1 - w0) / 1000);
  console.log(`idle_paused=${paused ? 1 : 0}`);
  console.log(`idle_cpu_percent=${(share * 100).toFixed(2)}`);
  await context.close();
} finally {
  await browser.close();
  await host.close();
  await quiet.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
