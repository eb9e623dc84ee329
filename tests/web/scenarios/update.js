// Two releases served one after the other from the same address. The visit after the update may
// still run the old release (its service worker answers while the new one caches itself), the one
// after runs the new; no visit mixes the files of two releases; the child's pages stay.
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const P = require("../lib/program.js");

// Release B: a copy of the built site whose page and music scripts changed, under their new
// content-hashed names and a new release version, as the site's assembly names them. The music's
// script is one an old page still asks for after its intro, from its own release.
function makeReleaseB(siteA) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pintaloo-release-b-"));
  fs.cpSync(siteA, dir, { recursive: true });
  const hash = (text) => crypto.createHash("sha256").update(text).digest("hex").slice(0, 12);
  const index = fs.readFileSync(path.join(dir, "index.html"), "utf8");
  const oldVersion = index.match(/PINTALOO_VERSION = "([0-9a-f]{12})"/)[1];
  const renames = [];
  for (const [stem, line] of [["pintaloo-page", 'window.PINTALOO_RELEASE_MARK = "B";'],
                              ["pintaloo-music", "// release B"]]) {
    const oldName = index.match(new RegExp(`assets/${stem}\\.[0-9a-f]{12}\\.js`))[0];
    const body = fs.readFileSync(path.join(dir, oldName), "utf8") + `\n${line}\n`;
    const newName = `assets/${stem}.${hash(body)}.js`;
    fs.rmSync(path.join(dir, oldName));
    fs.writeFileSync(path.join(dir, newName), body);
    renames.push([oldName, newName]);
  }
  const newVersion = hash(oldVersion + renames.map((r) => r[1]).join());
  renames.push([oldVersion, newVersion]);
  for (const name of ["index.html", "sw.js"]) {
    const file = path.join(dir, name);
    let text = fs.readFileSync(file, "utf8");
    for (const [from, to] of renames) text = text.split(from).join(to);
    fs.writeFileSync(file, text);
  }
  // The precompressed copies of what changed go with it, as the site's assembly writes them.
  for (const name of ["index.html", "sw.js", ...renames.slice(0, -1).map((r) => r[1])]) {
    const file = path.join(dir, name);
    fs.writeFileSync(file + ".br", zlib.brotliCompressSync(fs.readFileSync(file)));
    fs.writeFileSync(file + ".gz", zlib.gzipSync(fs.readFileSync(file)));
  }
  for (const [oldName] of renames.slice(0, -1)) for (const suffix of [".br", ".gz"]) fs.rmSync(path.join(dir, oldName + suffix), { force: true });
  return { dir, version: newVersion };
}

// The release's own files, as its service worker lists them.
function releaseFiles(site) {
  const sw = fs.readFileSync(path.join(site, "sw.js"), "utf8");
  return new Set(JSON.parse(sw.match(/\.concat\((\[[^\]]*\])\)/)[1]));
}

// One visit in a new tab: what it runs, every build file it asked for, and page 1's state.
async function visit(browser, url, opts, work) {
  const page = await browser.newPage();
  const asked = [];
  page.on("request", (r) => {
    const p = new URL(r.url()).pathname.replace(/^\//, "");
    if (p.startsWith("assets/")) asked.push(p);
  });
  await page.goto(url);
  await P.waitForIntro(page);
  await P.settle(page);
  await P.click(page, 510, 565);
  await P.settle(page);
  if (work) await work(page);
  // The music's files come after the intro; wait until they were asked for too.
  await page.waitForFunction(() => window.PintalooMusic, { timeout: 20000 });
  await P.sleep(500);
  const runs = await page.evaluate(() => ({ version: window.PINTALOO_VERSION, mark: window.PINTALOO_RELEASE_MARK || "A" }));
  return { page, asked, runs };
}

function expectOneRelease(v, releases, label) {
  const files = releases[v.runs.mark];
  if (v.runs.version !== files.version) throw new Error(`${label}: release ${v.runs.mark}'s code reports version ${v.runs.version}`);
  const foreign = v.asked.filter((a) => !files.set.has(a));
  if (foreign.length) throw new Error(`${label} runs release ${v.runs.mark} but asked for ${foreign.join(", ")}`);
}

// An old page asks for its files after the new release is installed (as it fetches its music late):
// it still gets its own release's, not a missing file.
async function oldPageStillFetchesItsFiles(page, versionB) {
  const got = await page.evaluate(async (versionB) => {
    const registration = await navigator.serviceWorker.ready;
    const until = performance.now() + 15000;
    // Installed: waiting for the old page to go, or (were it to take over at once) active.
    const installed = async () => (await caches.has("pintaloo-" + versionB)) &&
      (!!registration.waiting || !(await caches.has("pintaloo-" + PINTALOO_VERSION)));
    while (!(await installed()) && performance.now() < until) await new Promise((r) => setTimeout(r, 50));
    const response = await fetch(PINTALOO_ASSETS["pintaloo-music.js"]);
    const text = await response.text();
    return { installed: await installed(), status: response.status, releaseB: text.includes("// release B") };
  }, versionB);
  if (!got.installed) throw new Error("the new release's service worker was not installed during the visit");
  if (got.status !== 200 || got.releaseB)
    throw new Error(`an old page asking for its music script after the update got ${got.status}${got.releaseB ? " (release B's)" : ""}`);
}

module.exports = {
  async newReleaseArrivesWithoutMixingAndKeepsThePages(opts, lib) {
    const b = makeReleaseB(opts.site);
    const versionA = fs.readFileSync(path.join(opts.site, "index.html"), "utf8").match(/PINTALOO_VERSION = "([0-9a-f]{12})"/)[1];
    const releases = {
      A: { version: versionA, set: releaseFiles(opts.site) },
      B: { version: b.version, set: releaseFiles(b.dir) },
    };
    let { server, url } = await lib.startServer(opts.site);
    const port = server.address().port;
    const browser = await lib.launch();
    const stop = async () => {
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
    };
    try {
      // Release A: colour page 1 and move on, which saves it.
      const first = await visit(browser, url, opts, async (page) => {
        await page.evaluate(() => navigator.serviceWorker.ready);
        await P.click(page, 600, 200);
        await P.settle(page);
        await P.expectScreen(page, opts, "fill-click");
        await page.keyboard.press("ArrowRight");
        await P.settle(page);
      });
      expectOneRelease(first, releases, "the first visit");
      if (first.runs.mark !== "A") throw new Error("the first visit did not run release A");
      await first.page.close();

      // Release B on the same address.
      await stop();
      server = (await lib.startServer(b.dir, port)).server;
      const runsOf = [];
      for (const label of ["the visit after the update", "the visit after that"]) {
        const v = await visit(browser, url, opts, async (page) => P.expectScreen(page, opts, "fill-click"));
        expectOneRelease(v, releases, label);
        runsOf.push(v.runs.mark);
        if (v.runs.mark === "A") await oldPageStillFetchesItsFiles(v.page, b.version);
        if (v.runs.mark === "B") {
          const caches = await v.page.evaluate(async () => {
            const worker = (await navigator.serviceWorker.ready).active;
            if (worker.state !== "activated")
              await new Promise((resolve) => worker.addEventListener("statechange", () => worker.state === "activated" && resolve()));
            return caches.keys();
          });
          if (caches.some((n) => n.startsWith("pintaloo-") && n !== `pintaloo-${b.version}`))
            throw new Error(`release A's cache is still there beside B's: ${caches.join(", ")}`);
        }
        await v.page.close();
      }
      if (runsOf[1] !== "B") throw new Error(`release B did not arrive within two visits (they ran ${runsOf.join(", ")})`);
      console.log(`     the visits after the update ran releases ${runsOf.join(", ")}`);
    } finally {
      await browser.close();
      await stop().catch(() => {});
      fs.rmSync(b.dir, { recursive: true, force: true });
    }
  },
};
