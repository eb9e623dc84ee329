// The end of the session in the browser: the child's colouring is kept without a page move when the
// tab is closed, when a hidden tab's browser is killed later without a word (as a tablet does), when
// a shown tab's browser is killed a few seconds after a fill, and when the tab closes in the middle
// of a fill; a tab shown again goes on as before.
"use strict";
const fs = require("fs");
const path = require("path");
const P = require("../lib/program.js");

async function colourPageOne(page) {
  await P.waitForIntro(page);
  await P.fillTheWall(page);
}

async function colouringScreen(page) {
  await P.waitForIntro(page);
  await P.settle(page);
  await P.click(page, 510, 565);
  await P.settle(page);
}

async function hideBehind(browser, page) {
  const other = await browser.newPage();
  await other.goto("about:blank");
  await other.bringToFront();
  const state = await page.evaluate(() => document.visibilityState);
  if (state !== "hidden") throw new P.Skipped(`this browser leaves a background tab ${state}`);
  return other;
}

// Each pixel of the screen is either page 1's as shipped or as filled by the scenario's click, and
// some are each: a page saved part way through that fill.
function partlyFilled(opts, actual) {
  const before = fs.readFileSync(path.join(opts.reference, "page1.rgb"));
  const after = fs.readFileSync(path.join(opts.reference, "fill-click.rgb"));
  let neither = 0, filled = 0, unfilled = 0;
  for (let i = 0; i < before.length; i += 3) {
    const is = (ref) => ref[i] === actual[i] && ref[i + 1] === actual[i + 1] && ref[i + 2] === actual[i + 2];
    const a = is(after), b = is(before);
    if (!a && !b) ++neither;
    else if (a && !b) ++filled;
    else if (b && !a) ++unfilled;
  }
  return { neither, filled, unfilled };
}

module.exports = {
  async colouringKeptWhenTheTabCloses(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    try {
      const page = await browser.newPage();
      await page.goto(url);
      await colourPageOne(page);
      await P.expectScreen(page, opts, "fill-click");
      await page.close();  // no page move: only the end of the session can keep it
      const again = await browser.newPage();
      await again.goto(url);
      await colouringScreen(again);
      await P.expectScreen(again, opts, "fill-click");
    } finally {
      await browser.close();
      server.close();
    }
  },

  async colouringKeptWhenAHiddenTabIsKilled(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const profile = lib.makeProfile();
    let browser = await lib.launch({ profile });
    try {
      const page = await browser.newPage();
      await page.goto(url);
      await colourPageOne(page);
      const other = await hideBehind(browser, page);
      await page.waitForFunction(() => PintalooStore.stores >= 1, { timeout: 10000, polling: 100 });
      // Shown again, the program goes on: the scenario's next fill, then hidden once more.
      await page.bringToFront();
      await other.close();
      await P.click(page, 490, 465);
      await P.settle(page);
      await P.expectScreen(page, opts, "fill-tap");
      await hideBehind(browser, page);
      await page.waitForFunction(() => PintalooStore.stores >= 2, { timeout: 10000, polling: 100 });
      await browser.kill();
      browser = await lib.launch({ profile });
      const again = await browser.newPage();
      await again.goto(url);
      await colouringScreen(again);
      await P.expectScreen(again, opts, "fill-tap");
    } finally {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  },

  // A crash of a visible tab (the browser killed, the power gone): nothing ends the session, and the
  // fill is kept all the same, saved within seconds of it.
  async colouringKeptWhenAShownTabsBrowserIsKilled(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const profile = lib.makeProfile();
    let browser = await lib.launch({ profile });
    try {
      const page = await browser.newPage();
      await page.goto(url);
      await colourPageOne(page);
      await P.expectScreen(page, opts, "fill-click");
      await new Promise((done) => setTimeout(done, 3000));
      await browser.kill();
      browser = await lib.launch({ profile });
      const again = await browser.newPage();
      await again.goto(url);
      await colouringScreen(again);
      await P.expectScreen(again, opts, "fill-click");
    } finally {
      await browser.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    }
  },

  // A page half filled and saved is better than the page lost: the file is whole and loads.
  async closedInTheMiddleOfAFill(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    try {
      const page = await browser.newPage();
      await page.goto(url);
      await colouringScreen(page);
      const frames = await page.evaluate(() => Module.pintaloo.presents);
      await P.click(page, 600, 200);
      // About a sixth of the fill's frames.
      await page.waitForFunction((n) => Module.pintaloo.presents >= n + 20, { timeout: 10000 }, frames);
      await page.close();
      const again = await browser.newPage();
      await again.goto(url);
      await colouringScreen(again);
      const shown = await P.screenRgb(again);
      const { neither, filled, unfilled } = partlyFilled(opts, shown);
      if (neither || !filled || !unfilled) {
        await P.savePng(again, shown, path.join(opts.artifacts, "closed-mid-fill.png"));
        throw new Error(`after a close in the middle of a fill: ${neither} pixels are neither page 1's nor ` +
                        `its fill's, ${filled} filled, ${unfilled} left (a part of the fill was expected)`);
      }
    } finally {
      await browser.close();
      server.close();
    }
  },
};
