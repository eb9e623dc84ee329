// Figures of the browser build, for BENCHMARKS.md: the site's download size compressed (with and
// without the SoundFont), navigation to the intro on the canvas, the tab's memory on the colouring
// screen, the frames a fill shows, and the CPU of an idle colouring screen.
//   node bench/web/site_figures.js [SITE_DIR]   (build it with `make web`)
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { execFileSync } = require("child_process");
const root = path.resolve(__dirname, "../..");
const lib = require(path.join(root, "tests/web/lib/browser.js"));
const P = require(path.join(root, "tests/web/lib/program.js"));

function files(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? files(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}

function sizes(site) {
  let gz = 0, br = 0, raw = 0, fontGz = 0, fontBr = 0;
  for (const f of files(site)) {
    // The site's precompressed copies are other encodings of files counted here already.
    if (/LICENSE/.test(f) || /\.(gz|br)$/.test(f)) continue;
    const body = fs.readFileSync(f);
    const g = zlib.gzipSync(body, { level: 9 }).length;
    const b = zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    raw += body.length;
    gz += g;
    br += b;
    if (/soundfont\./.test(f)) {
      fontGz = g;
      fontBr = b;
    }
  }
  return { raw, gz, br, fontGz, fontBr };
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s[s.length >> 1];
}

// The resident memory of the tab's renderer processes, in bytes.
function rendererRss(browserPid) {
  const out = execFileSync("ps", ["-o", "pid=,ppid=,rss=,args=", "-A"], { encoding: "utf8" });
  const procs = out.trim().split("\n").map((l) => {
    const m = l.trim().match(/^(\d+)\s+(\d+)\s+(\d+)\s+(.*)$/);
    return m && { pid: +m[1], ppid: +m[2], rss: +m[3] * 1024, args: m[4] };
  }).filter(Boolean);
  const family = new Set([browserPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of procs) if (!family.has(p.pid) && family.has(p.ppid)) { family.add(p.pid); grew = true; }
  }
  return procs.filter((p) => family.has(p.pid) && /--type=renderer/.test(p.args)).reduce((a, p) => a + p.rss, 0);
}

async function main() {
  const site = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
  const s = sizes(site);
  const mb = (n) => (n / 1e6).toFixed(2) + " MB";
  console.log(`site: ${mb(s.raw)} raw; gzip ${mb(s.gz)} (${mb(s.gz - s.fontGz)} without the SoundFont); ` +
              `brotli ${mb(s.br)} (${mb(s.br - s.fontBr)} without it)`);

  const { server, url } = await lib.startServer(site);
  const intro = [];
  for (let i = 0; i < 5; ++i) {
    const browser = await lib.launch();
    const page = await browser.newPage();
    const t0 = Date.now();
    await page.goto(url);
    await P.waitForIntro(page);
    intro.push(Date.now() - t0);
    await browser.close();
  }
  console.log(`navigation to the intro on the canvas (fresh profile, local server): median ${median(intro)} ms of ${intro.join(", ")}`);

  const browser = await lib.launch();
  const page = await browser.newPage();
  await page.goto(url);
  await P.waitForIntro(page);
  await P.settle(page);
  await P.click(page, 510, 565);
  await P.settle(page);
  const before = await page.evaluate(() => Module.pintaloo.presents);
  const t0 = Date.now();
  await P.click(page, 600, 200);
  await P.settle(page, 400);
  const frames = (await page.evaluate(() => Module.pintaloo.presents)) - before;
  console.log(`the wall's fill on page 1: ${frames} frames on the canvas, at rest after ${Date.now() - t0 - 400} ms`);

  await P.sleep(2000);
  const heap = await page.evaluate(() => Module.HEAPU8.length);
  const metrics = await page.metrics();
  console.log(`colouring screen: WebAssembly memory ${mb(heap)}, JavaScript heap ${mb(metrics.JSHeapUsedSize)} used, ` +
              `renderer processes ${mb(rendererRss(browser.process().pid))} resident`);

  const cdp = await browser.target().createCDPSession();
  const cpu = async () => {
    const info = await cdp.send("SystemInfo.getProcessInfo");
    return info.processInfo.filter((p) => p.type === "renderer").reduce((a, p) => a + p.cpuTime, 0);
  };
  const c0 = await cpu(), w0 = Date.now();
  await P.sleep(10000);
  const c1 = await cpu(), w1 = Date.now();
  console.log(`idle colouring screen: renderer CPU ${(((c1 - c0) * 1000) / (w1 - w0) * 100).toFixed(2)} % of one core over ${((w1 - w0) / 1000).toFixed(0)} s`);
  await browser.close();
  server.close();
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
