// A static server for the site on 127.0.0.1, with the types a browser wants for WebAssembly and the
// manifest, and each file's precompressed .br or .gz sent in its place when the browser takes it.
//   node serve.js SITE_DIR [PORT] [--rate BITS_PER_SECOND]
// PORT 0 picks a free one (the chosen port is printed). --rate throttles the whole server to one
// line's speed, shared by every connection at once, as a family's line is: a page and its service
// worker fetching together each get part of it.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".sf2": "application/octet-stream",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8",
};

// Accept-Encoding's codings that the client takes (q > 0).
function accepted(header) {
  const out = new Set();
  for (const part of String(header || "").split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
  }
  return out;
}

// The file to send for a request and its Content-Encoding (null: as it is). Brotli before gzip; a
// compressed copy left beside a file that is gone is not the file.
function chooseVariant(file, acceptEncoding, exists = fs.existsSync) {
  const codings = accepted(acceptEncoding);
  if (!exists(file)) return { file, encoding: null };
  for (const [coding, suffix] of [["br", ".br"], ["gzip", ".gz"]])
    if (codings.has(coding) && exists(file + suffix)) return { file: file + suffix, encoding: coding };
  return { file, encoding: null };
}

// One line for all connections: a chunk leaves when the line has sent everything before it.
function makeLine(bitsPerSecond) {
  const bytesPerMs = bitsPerSecond / 8 / 1000;
  let free = 0;
  return {
    delayFor(bytes) {
      const now = Date.now();
      free = Math.max(free, now) + bytes / bytesPerMs;
      return free - now;
    },
  };
}

const CHUNK = 4096;

function sendThrottled(res, body, line) {
  let at = 0;
  const next = () => {
    if (res.destroyed) return;
    if (at >= body.length) {
      res.end();
      return;
    }
    const piece = body.subarray(at, at + CHUNK);
    at += piece.length;
    setTimeout(() => {
      if (!res.destroyed) res.write(piece);
      next();
    }, line.delayFor(piece.length));
  };
  next();
}

// options: { rate: bits per second (none: unthrottled) }. The server counts the requests for each
// path in server.requests, for the tests.
function serve(root, port, host = "127.0.0.1", options = {}) {
  const base = path.resolve(root);
  const line = options.rate ? makeLine(options.rate) : null;
  const requests = new Map();
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    requests.set(name, (requests.get(name) || 0) + 1);
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(base, "." + name);
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    const variant = chooseVariant(file, req.headers["accept-encoding"]);
    fs.readFile(variant.file, (err, body) => {
      if (err) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      // The build's files carry their content's hash in their names: one name, one content forever.
      const immutable = name.startsWith("/assets/");
      const headers = {
        "Content-Type": types[path.extname(file)] || "application/octet-stream",
        "Content-Length": body.length,
        "Cache-Control": immutable ? "public, max-age=31536000, immutable" : "no-cache",
        "Vary": "Accept-Encoding",
      };
      if (variant.encoding) headers["Content-Encoding"] = variant.encoding;
      res.writeHead(200, headers);
      if (req.method === "HEAD") res.end();
      else if (line) sendThrottled(res, body, line);
      else res.end(body);
    });
  });
  server.requests = requests;
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve, chooseVariant, accepted, makeLine };

if (require.main === module) {
  const args = process.argv.slice(2);
  const rateAt = args.indexOf("--rate");
  const rate = rateAt >= 0 ? Number(args.splice(rateAt, 2)[1]) : 0;
  const [root, port] = args;
  serve(root || ".", Number(port || 8080), "127.0.0.1", { rate }).then((server) => {
    const speed = rate ? ` at ${rate / 1000} kbit/s` : "";
    console.log(`Pintaloo is at http://127.0.0.1:${server.address().port}/${speed} (Ctrl+C stops it)`);
  }, (err) => {
    console.error(`pintaloo: cannot serve: ${err.message}`);
    process.exit(1);
  });
}
