// The pages in the browser's store: a coloured page is there after a reload, and after the server
// has gone (the service worker brings the site, the store the page).
"use strict";
const P = require("../lib/program.js");

// The site's storage limited to bytes, as a nearly full disk leaves it.
async function limitStorage(page, url, bytes) {
  const cdp = await page.createCDPSession();
  await cdp.send("Storage.overrideQuotaForOrigin", { origin: new URL(url).origin, quotaSize: bytes });
}

// Fills the site's storage with a cache named `name` until the quota refuses even 256 bytes more.
async function fillStorage(page, name) {
  return page.evaluate(async (name) => {
    const cache = await caches.open(name);
    let n = 0;
    for (let size = 256 * 1024; size >= 256; size >>= 1) {
      for (;;) {
        try {
          await cache.put(`filler-${n++}`, new Response(new Uint8Array(size).map((_, i) => (i * 2654435761) >>> 24)));
        } catch (_) {
          break;
        }
      }
    }
    return (await navigator.storage.estimate()).usage;
  }, name);
}

// Fills the site's storage with an IndexedDB database of its own until the quota refuses 1 KB more.
async function fillStorageWithADatabase(page) {
  await page.evaluate(async () => {
    const db = await new Promise((resolve, reject) => {
      const open = indexedDB.open("filler", 1);
      open.onupgradeneeded = () => open.result.createObjectStore("x");
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
    let n = 0;
    for (let size = 128 * 1024; size >= 1024; size >>= 1) {
      for (;;) {
        const taken = await new Promise((resolve) => {
          const t = db.transaction("x", "readwrite");
          t.objectStore("x").put(new Uint8Array(size).map((_, i) => (i * 2654435761) >>> 24), n++);
          t.oncomplete = () => resolve(true);
          t.onabort = () => resolve(false);
        });
        if (!taken) break;
      }
    }
    db.close();
  });
}

// A visit with the site's storage limited to 1 MB, from the intro on screen.
async function withOneMegabyte(opts, lib, body) {
  const { server, url } = await lib.startServer(opts.site);
  const browser = await lib.launch();
  try {
    const page = await browser.newPage();
    await limitStorage(page, url, 1e6);
    await page.goto(url);
    await P.waitForIntro(page);
    await body(page);
  } finally {
    await browser.close();
    server.close();
  }
}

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
  await P.pastTheIntro(page);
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
  // reload finds the page as it was last stored. The refusal comes either at the write or, as a
  // browser does when the quota runs out at the commit, as the transaction's abort.
  async refusedSaveFailsOnce(opts, lib) {
    for (const refusal of ["thrown", "aborted"]) await refusedSaveFailsOnceWhen(opts, lib, refusal);
  },

  // Storage of 1 MB, as a nearly full disk leaves a site: the colouring fits (only what changed is
  // stored, not the pages as shipped, which the next visit brings again) and a reload finds it.
  async colouringStoredInOneMegabyte(opts, lib) {
    await withOneMegabyte(opts, lib, async (page) => {
      await colourPageOne(page, opts);
      await P.expectScreen(page, opts, "page2");
      await page.reload();
      await expectColouredPageOne(page, opts);
    });
  },

  // 1 MB of storage and all of it taken: the browser refuses the save, the program says so once,
  // the colouring stays on screen, and once there is room again the next save is kept.
  async fullStorageSaidOnceThenASaveWithRoom(opts, lib) {
    await withOneMegabyte(opts, lib, async (page) => {
      await P.fillTheWall(page);
      await fillStorageWithADatabase(page);
      await page.keyboard.press("ArrowRight");  // saves page 1: refused
      await P.settle(page, 600, 20000);
      const withBox = await P.screenRgb(page);
      await P.savePng(page, withBox, require("path").join(opts.artifacts, "full-storage.png"));
      let said = true;
      try { await P.expectScreen(page, opts, "page2", withBox); said = false; } catch (_) { /* the box is up */ }
      if (!said) throw new Error("the refused save was not said");
      await page.keyboard.press("Enter");
      await P.settle(page);
      await page.keyboard.press("ArrowLeft");  // saves page 2, refused again: not said again
      await P.settle(page, 600, 20000);
      await P.expectScreen(page, opts, "fill-click");
      const refusals = await page.evaluate(() => PintalooStore.refusals);
      if (refusals < 2) throw new Error(`the store refused ${refusals} times, not at each of the two saves`);
      // Room again, as when a parent frees space: the next save keeps page 1.
      await page.evaluate(() => new Promise((resolve) => { indexedDB.deleteDatabase("filler").onsuccess = resolve; }));
      await limitStorage(page, page.url(), 500e6);
      await page.keyboard.press("ArrowRight");
      await P.settle(page, 600, 20000);
      await P.expectScreen(page, opts, "page2");
      await page.reload();
      await expectColouredPageOne(page, opts);
    });
  },

  // The offline cache gives way to the pages: with the storage full of it, the save succeeds.
  async pagesBeforeTheOfflineCache(opts, lib) {
    await withOneMegabyte(opts, lib, async (page) => {
      await P.fillTheWall(page);
      await fillStorage(page, await page.evaluate(() => "pintaloo-" + PINTALOO_VERSION));
      await page.keyboard.press("ArrowRight");
      await P.settle(page, 600, 20000);
      await P.expectScreen(page, opts, "page2");
      await page.reload();
      await expectColouredPageOne(page, opts);
    });
  },
};

async function refusedSaveFailsOnceWhen(opts, lib, refusal) {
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
    await page.evaluate((refusal) => {
      const full = () => new DOMException("The quota has been exceeded.", "QuotaExceededError");
      if (refusal === "thrown") {
        IDBObjectStore.prototype.put = function () { throw full(); };
        return;
      }
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        const transaction = this.transaction;
        const request = put.apply(this, args);
        Object.defineProperty(transaction, "error", { get: full });
        transaction.abort();
        return request;
      };
    }, refusal);
    await page.keyboard.press("ArrowRight");  // saves page 1: refused
    await P.settle(page);
    if (refusals.length !== 1) throw new Error(`${refusal}: the store's refusal was seen ${refusals.length} times`);
    const withBox = await P.screenRgb(page);
    await P.savePng(page, withBox, require("path").join(opts.artifacts, "refused-save.png"));
    let differs = true;
    try { await P.expectScreen(page, opts, "page2", withBox); differs = false; } catch (_) { /* the box is up */ }
    if (!differs) throw new Error(`${refusal}: the refused save was not said`);
    await page.keyboard.press("Enter");
    await P.settle(page);
    await P.expectScreen(page, opts, "page2");
    await page.keyboard.press("ArrowLeft");  // saves page 2, refused again: not said again
    await P.settle(page);
    await P.expectScreen(page, opts, "fill-click");
    await page.reload();  // a fresh page: the store takes writes again
    await P.waitForIntro(page);
    await P.pastTheIntro(page);
    await P.expectScreen(page, opts, "page1");
  } finally {
    await browser.close();
    server.close();
  }
}
