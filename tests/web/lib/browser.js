// Starts Debian's Chromium headless for the tests, with a profile of its own, and the site's server.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");
const { serve } = require("../serve.js");

// The browser: PINTALOO_CHROMIUM, else chromium (or a Chrome) on the PATH. Null when there is none.
function findChromium() {
  if (process.env.PINTALOO_CHROMIUM) return process.env.PINTALOO_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"]) {
    try {
      const found = execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
      if (found) return found;
    } catch (_) { /* not this one */ }
  }
  return null;
}

// A profile of its own for each launch, removed at close; options.profile names one that the caller
// keeps (to launch again on the same site data) and removes itself.
function makeProfile() {
  return fs.mkdtempSync(path.join(os.tmpdir(), "pintaloo-chromium-"));
}

async function launch(options = {}) {
  const executablePath = findChromium();
  if (!executablePath) throw new Error("no chromium on the PATH (or PINTALOO_CHROMIUM)");
  const profile = options.profile || makeProfile();
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
    `--window-size=${options.width || 1024},${options.height || 768}`,
    ...(options.args || []),  // the scenario's own, such as --lang=de
  ];
  // English unless the scenario names a language: without these Chromium takes the session's
  // (LANGUAGE, LANG), and the English reference screens would show German on a German machine.
  if (!args.some((arg) => arg.startsWith("--lang="))) args.push("--lang=en");
  if (!args.some((arg) => arg.startsWith("--accept-lang="))) args.push("--accept-lang=en");
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath, args, headless: true, userDataDir: profile,
    defaultViewport: { width: options.width || 1024, height: options.height || 768,
                       deviceScaleFactor: options.scale || 1, hasTouch: !!options.touch },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    if (!options.profile) fs.rmSync(profile, { recursive: true, force: true });
  };
  // As a tablet ends a background browser: at once, with no event on the page.
  browser.kill = async () => {
    const child = browser.process();
    const gone = new Promise((resolve) => child.once("exit", resolve));
    child.kill("SIGKILL");
    await gone;
  };
  return browser;
}

// options.rate: the line's bits per second, shared by every connection (serve.js).
async function startServer(site, port = 0, options = {}) {
  const server = await serve(site, port, "127.0.0.1", options);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

module.exports = { findChromium, launch, makeProfile, startServer };
