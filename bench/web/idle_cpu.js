// Where an idle colouring screen's CPU goes in the browser, thread by thread: the page's main
// thread (the program, its timer heartbeat), the AudioWorklet (FluidSynth), the audio output, and
// the browser's audio service; then the same tab hidden, once its audio has come to rest. Also the
// music messages that reached the synthesizer after their frame (played late).
//   node bench/web/idle_cpu.js [SITE_DIR] [SECONDS]   (Linux: reads /proc; build the site with `make web`)
"use strict";
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const root = path.resolve(__dirname, "../..");
const lib = require(path.join(root, "tests/web/lib/browser.js"));
const P = require(path.join(root, "tests/web/lib/program.js"));

const TICKS = Number(execFileSync("getconf", ["CLK_TCK"], { encoding: "utf8" }).trim()) || 100;

// The browser's processes: pid and --type (the browser itself has none).
function processes(browserPid) {
  const out = execFileSync("ps", ["-o", "pid=,ppid=,args=", "-A"], { encoding: "utf8" });
  const all = out.trim().split("\n").map((l) => l.trim().match(/^(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean)
    .map((m) => ({ pid: +m[1], ppid: +m[2], args: m[3] }));
  const family = new Set([browserPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const p of all) if (!family.has(p.pid) && family.has(p.ppid)) { family.add(p.pid); grew = true; }
  }
  return all.filter((p) => family.has(p.pid)).map((p) => {
    const type = (p.args.match(/--type=(\S+)/) || [null, "browser"])[1];
    const service = (p.args.match(/--utility-sub-type=(\S+)/) || [null, ""])[1];
    return { pid: p.pid, type: service ? `${type}:${service}` : type };
  });
}

// CPU seconds by "process type / thread name".
function threadSeconds(procs) {
  const t = {};
  for (const p of procs) {
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${p.pid}/task`); } catch (_) { continue; }
    for (const tid of tasks) {
      try {
        const s = fs.readFileSync(`/proc/${p.pid}/task/${tid}/stat`, "utf8");
        const name = s.slice(s.indexOf("(") + 1, s.lastIndexOf(")"));
        const f = s.slice(s.lastIndexOf(")") + 2).split(" ");
        const key = `${p.type} / ${name}`;
        t[key] = (t[key] || 0) + (Number(f[11]) + Number(f[12])) / TICKS;
      } catch (_) { /* the thread ended */ }
    }
  }
  return t;
}

async function measure(browser, label, seconds) {
  const procs = processes(browser.process().pid);
  const a = threadSeconds(procs), t0 = Date.now();
  await P.sleep(seconds * 1000);
  const b = threadSeconds(procs), wall = (Date.now() - t0) / 1000;
  const rows = Object.keys(b).map((k) => [k, ((b[k] - (a[k] || 0)) / wall) * 100]).sort((x, y) => y[1] - x[1]);
  const sum = (test) => rows.filter((r) => test(r[0])).reduce((x, r) => x + r[1], 0);
  const renderer = sum((k) => k.startsWith("renderer"));
  const audio = sum((k) => /audio/i.test(k.split(" / ")[0]));
  console.log(`${label}: tab (renderer processes) ${renderer.toFixed(1)} % of a core, browser's audio service ` +
              `${audio.toFixed(1)} %, all ${sum(() => true).toFixed(1)} % over ${wall.toFixed(0)} s`);
  for (const [k, v] of rows) if (v >= 0.2) console.log(`    ${v.toFixed(1).padStart(5)} %  ${k}`);
}

async function main() {
  const site = path.resolve(process.argv[2] || path.join(root, "build-web/site"));
  const seconds = Number(process.argv[3] || 20);
  const { server, url } = await lib.startServer(site);
  const browser = await lib.launch();
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await P.waitForIntro(page);
    await P.settle(page);
    await P.click(page, 510, 565);
    await page.waitForFunction(() => window.PintalooMusic && PintalooMusic.ready, { timeout: 30000 });
    await P.settle(page);
    await P.sleep(2000);
    const late0 = await page.evaluate(() => PintalooMusic.late);
    await measure(browser, "idle colouring screen, music playing", seconds);
    const late = (await page.evaluate(() => PintalooMusic.late)) - late0;
    console.log(`    music messages that reached the synthesizer after their frame: ${late}`);
    const other = await browser.newPage();
    await other.goto("about:blank");
    await other.bringToFront();
    const rested = await page.waitForFunction(() => PintalooMusic.context.state !== "running", { timeout: 10000, polling: 100 })
      .then(() => true, () => false);
    await measure(browser, `the same tab hidden (another tab in front), its audio ${rested ? "at rest" : "still running"}`, seconds);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
