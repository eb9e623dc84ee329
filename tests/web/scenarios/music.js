// The music: heard while the tab is visible, silent once another tab hides it (the program's
// deactivation stops the song, as when another window takes the focus), the audio then at rest,
// and heard again when the tab comes back.
"use strict";
const P = require("../lib/program.js");

// The loudest of the synthesizer's output reports over ms.
async function loudest(page, ms) {
  return page.evaluate(async (ms) => {
    let max = 0, seen = PintalooMusic.reports;
    const until = performance.now() + ms;
    while (performance.now() < until) {
      await new Promise((r) => setTimeout(r, 20));
      if (PintalooMusic.reports !== seen) {
        seen = PintalooMusic.reports;
        max = Math.max(max, PintalooMusic.peak);
      }
    }
    return { max, reports: seen };
  }, ms);
}

module.exports = {
  async heardOnlyWhileVisible(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    try {
      const page = await browser.newPage();
      page.on("console", (m) => { if (/pintaloo/.test(m.text())) console.log(`     ${m.text()}`); });
      await page.goto(url);
      await P.waitForIntro(page);
      await P.settle(page);
      await P.click(page, 510, 565);  // the first gesture starts the audio; the song starts with the colouring screen
      await page.waitForFunction(() => window.PintalooMusic && PintalooMusic.ready, { timeout: 20000 });
      const visible = await loudest(page, 2500);
      if (!(visible.max > 0.01)) throw new Error(`the music is silent while the tab is visible (peak ${visible.max})`);
      const other = await browser.newPage();
      await other.goto("about:blank");
      await other.bringToFront();
      const state = await page.evaluate(() => document.visibilityState);
      if (state !== "hidden") throw new P.Skipped(`this browser leaves a background tab ${state}`);
      await P.sleep(1500);  // the notes' release
      const hidden = await loudest(page, 1000);
      if (hidden.reports <= visible.reports) throw new Error("the synthesizer stopped reporting: the test sees nothing");
      if (!(hidden.max < 1e-4)) throw new Error(`the music goes on in a hidden tab (peak ${hidden.max})`);
      // Then the audio rests, and wakes with the tab: the music is heard again.
      await page.waitForFunction(() => PintalooMusic.context.state === "suspended", { timeout: 5000, polling: 100 })
        .catch(() => { throw new Error("the audio of a hidden tab did not rest"); });
      await page.bringToFront();
      await other.close();
      const back = await loudest(page, 3000);
      if (!(back.max > 0.01)) throw new Error(`the music is silent once the tab is shown again (peak ${back.max})`);
    } finally {
      await browser.close();
      server.close();
    }
  },

  // The sound effects: none before the first gesture (the browser would not play it), then the
  // program's sounds from its WAVE resources through Web Audio.
  async effectsAfterTheFirstGesture(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    try {
      const page = await browser.newPage();
      await page.goto(url);
      await P.waitForIntro(page);
      await P.settle(page);
      await P.click(page, 510, 565);
      await P.settle(page);
      const before = await page.evaluate(() => Module.pintaloo.effects);
      await P.click(page, 47, 205);  // a colour: the click sound
      await page.waitForFunction((n) => Module.pintaloo.effects > n, { timeout: 5000 }, before);
    } finally {
      await browser.close();
      server.close();
    }
  },
};
