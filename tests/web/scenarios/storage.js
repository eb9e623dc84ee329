// The pages in the browser's store: a coloured page is there after a reload, and after the server
// has gone (the service worker brings the site, the store the page).
"use strict";
const P = require("../lib/program.js");

// Colours page 1 as the scenario's click does, then moves on to page 2, which saves page 1.
async function colourPageOne(page, opts) {
  await P.fillTheWall(page);
  await P.expectScreen(page, opts, "fill-click");
  await page.keyboard.press("ArrowRight");
  await P.settle(page);
}

// After the intro, page 1 as it was left: coloured, not the page as shipped.
async function expectColouredPageOne(page, opts) {
  await P.waitForIntro(page);
  await P.settle(page);
  await P.click(page, 510, 565);
  await P.settle(page);
  await P.expectScreen(page, opts, "fill-click");
}

module.exports = {
  async pageKeptAfterReload(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    try {
      const page = await browser.newPage();
      await page.goto(url);
      await P.waitForIntro(page);
      await colourPageOne(page, opts);
      // At once: the page move's save waited for the store.
      await page.reload();
      await expectColouredPageOne(page, opts);
    } finally {
      await browser.close();
      server.close();
    }
  },

  // A Clear taken back after a reload: the page's history is in the site's store beside the page.
  async clearTakenBackAfterReload(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    try {
      const page = await browser.newPage();
      await page.goto(url);
      await P.waitForIntro(page);
      await P.fillTheWall(page);
      await page.keyboard.press("c");
      await P.settle(page);
      await P.expectScreen(page, opts, "page1");
      await page.keyboard.press("ArrowRight");
      await P.settle(page);
      await page.reload();
      await P.waitForIntro(page);
      await P.settle(page);
      await P.click(page, 510, 565);
      await P.settle(page);
      await P.expectScreen(page, opts, "page1");
      await page.keyboard.down("Control");
      await page.keyboard.press("z");
      await page.keyboard.up("Control");
      await P.settle(page);
      await P.expectScreen(page, opts, "fill-click");
    } finally {
      await browser.close();
      server.close();
    }
  },

  async pageKeptOffline(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    let serverUp = true;
    try {
      const page = await browser.newPage();
      await page.goto(url);
      await P.waitForIntro(page);
      // The service worker has the whole site before the network goes.
      await page.evaluate(async () => {
        await navigator.serviceWorker.ready;
        if (!navigator.serviceWorker.controller)
          await new Promise((resolve) => navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true }));
      });
      await colourPageOne(page, opts);
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
      serverUp = false;
      await page.reload();
      await expectColouredPageOne(page, opts);
      // And the site really came from the cache: the server is gone.
      const status = await page.evaluate(() => fetch("index.html", { cache: "no-store" }).then((r) => r.status, () => -1));
      if (status !== 200) throw new Error(`the service worker did not answer for index.html (${status})`);
    } finally {
      await browser.close();
      if (serverUp) server.close();
    }
  },

  // A store that refuses (its quota used up) fails the save: the program says so once, and a
  // reload finds the page as it was last stored.
  async refusedSaveFailsOnce(opts, lib) {
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    try {
      const page = await browser.newPage();
      const refusals = [];
      page.on("console", (m) => { if (/store refused/.test(m.text())) refusals.push(m.text()); });
      await page.goto(url);
      await P.waitForIntro(page);
      await P.settle(page);
      await P.click(page, 510, 565);
      await P.settle(page);
      await P.click(page, 600, 200);
      await P.settle(page);
      // The store full from here on, as IndexedDB says it when the site's quota is used up.
      await page.evaluate(() => {
        IDBObjectStore.prototype.put = function () { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
      });
      await page.keyboard.press("ArrowRight");  // saves page 1: refused
      await P.settle(page);
      if (refusals.length !== 1) throw new Error(`the store's refusal was seen ${refusals.length} times`);
      const withBox = await P.screenRgb(page);
      await P.savePng(page, withBox, require("path").join(opts.artifacts, "refused-save.png"));
      let differs = true;
      try { await P.expectScreen(page, opts, "page2", withBox); differs = false; } catch (_) { /* the box is up */ }
      if (!differs) throw new Error("the refused save was not said");
      await page.keyboard.press("Enter");
      await P.settle(page);
      await P.expectScreen(page, opts, "page2");
      await page.keyboard.press("ArrowLeft");  // saves page 2, refused again: not said again
      await P.settle(page);
      await P.expectScreen(page, opts, "fill-click");
      await page.reload();  // a fresh page: the store takes writes again
      await P.waitForIntro(page);
      await P.settle(page);
      await P.click(page, 510, 565);
      await P.settle(page);
      await P.expectScreen(page, opts, "page1");
    } finally {
      await browser.close();
      server.close();
    }
  },
};
