// A static server for the site on 127.0.0.1, with the types a browser wants for WebAssembly and the
// manifest. usage: node serve.js SITE_DIR [PORT]  (PORT 0 picks a free one; the chosen port is printed)
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".sf2": "application/octet-stream",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8",
};

function serve(root, port, host = "127.0.0.1") {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(base, "." + name);
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
        return;
      }
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                           "Cache-Control": "no-cache" });
      res.end(body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [root, port] = process.argv.slice(2);
  serve(root || ".", Number(port || 8080)).then((server) => {
    console.log(`Pintaloo is at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops it)`);
  }, (err) => {
    console.error(`pintaloo: cannot serve: ${err.message}`);
    process.exit(1);
  });
}
