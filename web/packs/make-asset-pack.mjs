// Writes one folder's files as an asset package (engine/net/AssetPacks.h reads it): "PLXPACK1",
// a little-endian u32 count, then per file a u32 name length, the name and a u32 size, then the
// files' bytes in that order. Files only, sorted by name, so a package is the same on every run.
//
//   node web/packs/make-asset-pack.mjs OUT.pack FOLDER
import fs from "node:fs";
import path from "node:path";

const [out, folder] = process.argv.slice(2);
if (!out || !folder) {
  console.error("usage: make-asset-pack.mjs OUT.pack FOLDER");
  process.exit(2);
}
const names = fs.readdirSync(folder).filter((n) => fs.statSync(path.join(folder, n)).isFile()).sort();
const u32 = (v) => {
  const b = Buffer.alloc(4);
  b.writeUInt32LE(v);
  return b;
};
const head = [Buffer.from("PLXPACK1"), u32(names.length)];
const bodies = [];
for (const name of names) {
  const body = fs.readFileSync(path.join(folder, name));
  const bytes = Buffer.from(name, "utf8");
  head.push(u32(bytes.length), bytes, u32(body.length));
  bodies.push(body);
}
// Beside the place, then renamed: a build stopped halfway leaves no half package.
fs.mkdirSync(path.dirname(out), { recursive: true });
fs.writeFileSync(out + ".tmp", Buffer.concat([...head, ...bodies]));
fs.renameSync(out + ".tmp", out);
