// What every browser test file sets up: the built site (PELLUX_WEB_DIR, else build-web/) and a
// services host without a record, both on 127.0.0.1, one Chromium for the file, and a browser
// context of its own per test, so no test sees another's storage.
import { before, after } from "node:test";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { startStatic, startServices } from "./servers.mjs";
import * as B from "./browser.mjs";

export const kRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");

export function browserSession() {
  const s = { host: null, quiet: null, chromium: null };
  before(async () => {
    s.host = await startStatic(process.env.PELLUX_WEB_DIR || path.join(kRoot, "build-web"));
    s.quiet = await startServices();
    s.chromium = await B.launch();
    if (s.chromium.skip) console.log(`# SKIPPED: the browser tests did not run: ${s.chromium.skip}`);
  });
  after(async () => {
    if (s.chromium && s.chromium.close) await s.chromium.close();
    if (s.host) await s.host.close();
    if (s.quiet) await s.quiet.close();
  });
  s.inContext = async (t, body) => {
    if (s.chromium.skip) return t.skip(s.chromium.skip);
    const context = await s.chromium.browser.createBrowserContext();
    try {
      await body(context);
    } finally {
      await context.close();
    }
  };
  return s;
}
