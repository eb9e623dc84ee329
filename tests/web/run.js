// The browser build in headless Chromium, one group of scenarios a run:
//   node run.js GROUP --site DIR --reference DIR --scenario FILE --artifacts DIR
// Exit 0 passed, 1 failed, 77 skipped (no Chromium, no site or no npm packages).
"use strict";
const fs = require("fs");
const path = require("path");

const SKIP = 77;

function options() {
  const args = process.argv.slice(2);
  const out = { group: args[0] };
  for (let i = 1; i < args.length; i += 2) out[args[i].replace(/^--/, "")] = args[i + 1];
  return out;
}

function skip(reason) {
  console.log(`skipped: ${reason}`);
  process.exit(SKIP);
}

async function main() {
  const opts = options();
  let browserLib;
  try {
    browserLib = require("./lib/browser.js");
  } catch (err) {
    skip(`the npm packages are missing (make web installs them): ${err.message}`);
  }
  if (!browserLib.findChromium()) skip("no chromium on the PATH (make web installs it; PINTALOO_CHROMIUM names another)");
  if (!fs.existsSync(path.join(opts.site || "", "index.html"))) skip(`no site in ${opts.site} (make web builds it)`);
  const groups = {
    screens: require("./scenarios/screens.js"),
    storage: require("./scenarios/storage.js"),
    tabs: require("./scenarios/tabs.js"),
    music: require("./scenarios/music.js"),
    song: require("./scenarios/song.js"),
    print: require("./scenarios/print.js"),
    session: require("./scenarios/session.js"),
    update: require("./scenarios/update.js"),
    firstvisit: require("./scenarios/firstvisit.js"),
    device: require("./scenarios/device.js"),
    language: require("./scenarios/language.js"),
    language_screens: require("./scenarios/language_screens.js"),
  };
  const group = groups[opts.group];
  if (!group) throw new Error(`no scenario group ${opts.group}`);
  fs.mkdirSync(opts.artifacts || "/tmp", { recursive: true });
  const failures = [];
  for (const [name, scenario] of Object.entries(group)) {
    const started = Date.now();
    try {
      await scenario(opts, browserLib);
      console.log(`ok   ${opts.group}/${name} (${Date.now() - started} ms)`);
    } catch (err) {
      if (err && err.skipped) {
        console.log(`skip ${opts.group}/${name}: ${err.message}`);
        continue;
      }
      failures.push(name);
      console.log(`FAIL ${opts.group}/${name}: ${err && err.stack ? err.stack : err}`);
    }
  }
  process.exit(failures.length ? 1 : 0);
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
