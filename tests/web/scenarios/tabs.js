// One Pintaloo per browser: a second tab says so and does nothing else.
"use strict";
const P = require("../lib/program.js");

module.exports = {
  async secondTabRefused(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    try {
      const first = await browser.newPage();
      await first.goto(url);
      await P.waitForIntro(first);
      const second = await browser.newPage();
      await second.goto(url);
      await second.waitForFunction(() => !document.getElementById("note").hidden, { timeout: 10000 });
      const state = await second.evaluate(() => ({
        note: document.getElementById("note").textContent,
        program: !!(window.Module && window.Module.pintaloo),
        scripts: [...document.scripts].map((s) => s.src).filter((s) => /pintaloo\.[0-9a-f]+\.js$/.test(s)).length,
      }));
      if (state.note !== "Pintaloo is already open in another tab.") throw new Error(`the second tab says: ${state.note}`);
      if (state.program || state.scripts) throw new Error("the second tab started the program too");
      // The first goes on as before.
      await first.bringToFront();
      await P.settle(first);
      await P.expectScreen(first, opts, "intro");
    } finally {
      await browser.close();
      server.close();
    }
  },
};
