// A family's first visit over a real line: the whole site's traffic, the service worker's too,
// through one throttled server. Something friendly is on screen at once, the intro follows within
// seconds, no file comes twice, and the site then works offline.
"use strict";
const fs = require("fs");
const path = require("path");
const P = require("../lib/program.js");
const { chooseVariant } = require("../serve.js");

const MBIT = 1e6;

// The release's files as its service worker lists them.
function releaseFiles(site) {
  const sw = fs.readFileSync(path.join(site, "sw.js"), "utf8");
  return JSON.parse(sw.match(/const FILES = \[[^\]]*\]\.concat\((\[[^\]]*\])\)/)[1]);
}

// From the navigation's start: when something friendly was first seen on top in the middle of the
// window (the loading picture, or the program's screen once it presents), the intro on the canvas,
// the loading picture's progress seen on the way.
async function firstVisit(page, url, introTimeout) {
  page.goto(url).catch(() => {});  // followed below, from its first byte
  const progressSeen = new Set();
  const deadline = Date.now() + introTimeout;
  let visible = null;
  for (;;) {
    const state = await page.evaluate(() => {
      const loading = document.getElementById("loading");
      const top = document.elementFromPoint(innerWidth / 2, innerHeight / 2 - 20);
      const presented = !!(window.Module && Module.pintaloo && Module.pintaloo.presents > 0);
      return {
        at: performance.now(),
        shown: presented || !!(loading && top && loading.contains(top) && top !== loading),
        intro: window.Module && Module.pintaloo && Module.pintaloo.introAt,
        share: window.Module && Module.pintaloo ? Module.pintaloo.loaded : undefined,
      };
    }).catch(() => ({}));
    if (state.shown && visible === null) visible = state.at;
    if (state.share !== undefined) progressSeen.add(Math.round(state.share * 10));
    if (state.intro) break;
    if (Date.now() > deadline) throw new Error(`the intro was not on screen within ${introTimeout} ms`);
    await P.sleep(50);
  }
  return { visible, intro: await page.evaluate(() => Module.pintaloo.introAt), progressSteps: progressSeen.size };
}

module.exports = {
  // The codings a browser asks for pick the precompressed copy; a copy beside a file that is gone
  // is never sent.
  async precompressedCopiesChosen() {
    const have = new Set(["/s/a.wasm", "/s/a.wasm.br", "/s/a.wasm.gz", "/s/b.js", "/s/b.js.gz", "/s/gone.js.br"]);
    const exists = (f) => have.has(f);
    const cases = [
      ["/s/a.wasm", "gzip, deflate, br", "/s/a.wasm.br", "br"],
      ["/s/a.wasm", "gzip", "/s/a.wasm.gz", "gzip"],
      ["/s/a.wasm", "br;q=0, gzip", "/s/a.wasm.gz", "gzip"],
      ["/s/a.wasm", "", "/s/a.wasm", null],
      ["/s/b.js", "br, gzip", "/s/b.js.gz", "gzip"],
      ["/s/gone.js", "br", "/s/gone.js", null],
    ];
    for (const [file, accept, wantFile, wantEncoding] of cases) {
      const got = chooseVariant(file, accept, exists);
      if (got.file !== wantFile || got.encoding !== wantEncoding)
        throw new Error(`${file} for "${accept}": ${JSON.stringify(got)}, not ${wantFile} (${wantEncoding})`);
    }
  },

  // The site's large files have their compressed copies, and the server sends them.
  async largeFilesArriveCompressed(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    try {
      const big = releaseFiles(opts.site).filter((f) => /\.(wasm|data|js)$/.test(f) &&
                                                      fs.statSync(path.join(opts.site, f)).size > 64 * 1024);
      if (!big.some((f) => /\.wasm$/.test(f))) throw new Error(`no WebAssembly among the large files: ${big.join(", ")}`);
      for (const file of big) {
        for (const suffix of [".br", ".gz"])
          if (!fs.existsSync(path.join(opts.site, file + suffix))) throw new Error(`${file} has no ${suffix} beside it`);
        const response = await fetch(url + file, { headers: { "Accept-Encoding": "br, gzip" } });
        const body = Buffer.from(await response.arrayBuffer());
        const raw = fs.readFileSync(path.join(opts.site, file));
        if (response.headers.get("content-encoding") !== "br" || !body.equals(raw))
          throw new Error(`${file} came as ${response.headers.get("content-encoding")} (${body.length} bytes, ${raw.length} raw)`);
      }
    } finally {
      server.close();
    }
  },

  // 4 Mbit/s for everything: visible within 1.5 s, the intro within 8 s, each file fetched once
  // (worker included), and offline afterwards.
  async firstVisitOnA4MbitLine(opts, lib) {
    const { server, url } = await lib.startServer(opts.site, 0, { rate: 4 * MBIT });
    const browser = await lib.launch();
    let serverUp = true;
    try {
      const page = await browser.newPage();
      const t = await firstVisit(page, url, 20000);
      console.log(`     4 Mbit/s: the waiting picture seen at ${Math.round(t.visible)} ms, intro ${Math.round(t.intro)} ms, ` +
                  `${t.progressSteps} progress steps seen`);
      if (!(t.visible <= 1500)) throw new Error(`nothing friendly was on screen within 1.5 s (seen at ${t.visible} ms)`);
      if (!(t.intro <= 8000)) throw new Error(`the intro came after ${Math.round(t.intro)} ms, not within 8 s`);
      if (t.progressSteps < 2) throw new Error("the loading picture showed no progress");
      // The worker completes the offline cache once the music has come.
      const files = releaseFiles(opts.site);
      const version = fs.readFileSync(path.join(opts.site, "index.html"), "utf8").match(/PINTALOO_VERSION = "([0-9a-f]{12})"/)[1];
      await page.waitForFunction(async (version, files) => {
        if (!navigator.serviceWorker.controller) return false;
        const cache = await caches.open("pintaloo-" + version);
        return (await Promise.all(files.map((f) => cache.match(f)))).every(Boolean);
      }, { timeout: 90000, polling: 500 }, version, files);
      const twice = [...server.requests].filter(([p, n]) => p.startsWith("/assets/") && n > 1);
      if (twice.length) throw new Error(`fetched more than once: ${twice.map(([p, n]) => `${p} ${n}x`).join(", ")}`);
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
      serverUp = false;
      await page.reload();
      await P.waitForIntro(page, 20000);
      await P.pastTheIntro(page);
      await P.expectScreen(page, opts, "page1");
    } finally {
      await browser.close();
      if (serverUp) server.close();
    }
  },
};
