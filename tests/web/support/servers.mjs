// Servers the browser tests start on 127.0.0.1 (and nowhere else): the built page as any static
// host serves it, and a services host answering the country lookup and the remote configuration.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".png": "image/png",
};

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}`,
        close: () => new Promise((done) => { server.closeAllConnections(); server.close(done); }),
      });
    });
  });
}

// Files under root, plainly: no special headers, as a static host gives them.
export async function startStatic(root) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    const file = path.resolve(base, "." + (name.endsWith("/") ? name + "index.html" : name));
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404).end();
        return;
      }
      res.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream" });
      res.end(body);
    });
  });
  return listen(server);
}

// The services host: "geolocation.json" and "remote-config.json" with the CORS headers an
// operator's host must send for the page on another origin to read them.
// Without a record it answers 404 to both, as a host that has none: the game keeps its shipped one.
// `files`: more answers by path, { "/clip.webm": { type, body } } (the promotion's media).
export async function startServices({ countryCode, record, files = {} } = {}) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const cors = {
      "Access-Control-Allow-Origin": "*",
      "Access-Control-Allow-Methods": "GET",
      "Access-Control-Allow-Headers": "*",
      "Access-Control-Expose-Headers": "ETag, Last-Modified",
    };
    requests.push(`${req.method} ${req.url}`);
    if (req.method === "OPTIONS") {
      res.writeHead(204, cors).end();
      return;
    }
    const name = new URL(req.url, "http://x").pathname;
    let body = null;
    if (name === "/geolocation.json" && countryCode) body = { countryCode };
    if (name === "/remote-config.json" && record) body = { mobile_ads_android: JSON.stringify(record) };
    if (files[name]) {
      res.writeHead(200, { ...cors, "Content-Type": files[name].type });
      res.end(files[name].body);
      return;
    }
    if (!body) {
      res.writeHead(404, cors).end();
      return;
    }
    res.writeHead(200, { ...cors, "Content-Type": "application/json" });
    res.end(JSON.stringify(body));
  });
  const handle = await listen(server);
  return { ...handle, requests };
}
