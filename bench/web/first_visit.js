// A first visit's figures for BENCHMARKS.md: over one throttled line for the whole site (page and
// service worker together), when something friendly was first on screen (the waiting picture on
// top, or the program's screen), the intro on the canvas, the bytes sent before it, and when the
// site's offline cache was complete.
//   node bench/web/first_visit.js [SITE_DIR] [KBIT_PER_SECOND...]   (0: unthrottled; default 400 4000 0)
"use strict";
const path = require("path");
const root = path.resolve(__dirname, "../..");
const lib = require(path.join(root, "tests/web/lib/browser.js"));

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function visit(site, kbit) {
  const { server, url } = await lib.startServer(site, 0, kbit ? { rate: kbit * 1000 } : {});
  const browser = await lib.launch();
  let sent = 0;
  server.on("request", (req, res) => {
    const write = res.write.bind(res), end = res.end.bind(res);
    res.write = (chunk, ...rest) => { sent += chunk ? chunk.length : 0; return write(chunk, ...rest); };
    res.end = (chunk, ...rest) => { if (chunk && typeof chunk !== "function") sent += chunk.length; return end(chunk, ...rest); };
  });
  try {
    const page = await browser.newPage();
    page.goto(url).catch(() => {});
    const limit = Date.now() + 20 * 60 * 1000;
    // Seen: the waiting picture on top in the middle of the window, or the program's screen.
    let intro = null, introBytes = 0, seen = null;
    while (!intro && Date.now() < limit) {
      const state = await page.evaluate(() => {
        const loading = document.getElementById("loading");
        const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2 - 20);
        const presented = !!(window.Module && Module.pintaloo && Module.pintaloo.presents > 0);
        return { at: performance.now(), presented, shown: presented || !!(loading && top && loading.contains(top) && top !== loading) };
      }).catch(() => ({}));
      if (state.shown && seen === null) seen = state.at;
      if (state.presented) intro = state.at;
      else await sleep(50);
    }
    introBytes = sent;
    // Offline: this release's cache holds every file its worker lists.
    const offline = await page.evaluate(async (limitMs) => {
      const until = performance.now() + limitMs;
      const sw = await fetch("sw.js").then((r) => r.text());
      const files = JSON.parse(sw.match(/const FILES = \[[^\]]*\]\.concat\((\[[^\]]*\])\)/)[1]).concat(["./", "index.html"]);
      while (performance.now() < until) {
        if (navigator.serviceWorker.controller) {
          const cache = await caches.open("pintaloo-" + PINTALOO_VERSION);
          if ((await Promise.all(files.map((f) => cache.match(f)))).every(Boolean)) return performance.now();
        }
        await new Promise((r) => setTimeout(r, 250));
      }
      return null;
    }, 10 * 60 * 1000).catch(() => null);
    return { seen, intro, introBytes, offline, total: sent };
  } finally {
    await browser.close();
    server.close();
  }
}

async function main() {
  const site = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
  const rates = process.argv.length > 3 ? process.argv.slice(3).map(Number) : [400, 4000, 0];
  const s = (ms) => (ms == null ? "never" : (ms / 1000).toFixed(1) + " s");
  for (const kbit of rates) {
    const v = await visit(site, kbit);
    console.log(`${kbit ? kbit + " kbit/s" : "unthrottled"}: something friendly seen ${s(v.seen)}, intro ${s(v.intro)} ` +
                `(${(v.introBytes / 1e6).toFixed(2)} MB sent by then), offline ${s(v.offline)}, ${(v.total / 1e6).toFixed(2)} MB in all`);
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
