// The screens, the pointer and the layout: the browser shows what the Linux build shows.
"use strict";
const P = require("../lib/program.js");

async function open(opts, lib, viewport = {}) {
  const { server, url } = await lib.startServer(opts.site);
  const browser = await lib.launch({ touch: true, ...viewport });
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.log(`page error: ${e.message}`));
  const started = Date.now();
  await page.goto(url);
  await P.waitForIntro(page);
  const introMs = Date.now() - started;
  const close = async () => {
    await browser.close();
    server.close();
  };
  return { page, close, introMs };
}

module.exports = {
  // Every step of the scenario, mouse and touch, pixel for pixel against the Linux build.
  async sameScreensAsLinux(opts, lib) {
    const { page, close, introMs } = await open(opts, lib);
    try {
      console.log(`     the intro was on the canvas ${introMs} ms after the navigation began`);
      for (const s of P.readScenario(opts.scenario)) {
        await P.settle(page);
        if (s.step === "shot") await P.expectScreen(page, opts, s.args[0]);
        else await P.runStep(page, s);
        // The visible canvas at a whole-number scale is the screen itself.
        if (s.step === "shot" && s.args[0] === "intro") await P.expectScreen(page, opts, "intro", await P.screenRgb(page, "view"));
      }
      // The ending screen's button ends the program; the page says so.
      await P.settle(page);
      await P.click(page, 512, 729);
      await page.waitForFunction(() => !document.getElementById("note").hidden, { timeout: 10000 });
      const note = await page.$eval("#note", (n) => n.textContent);
      if (!/closed/.test(note)) throw new Error(`after the ending screen the page says: ${note}`);
    } finally {
      await close();
    }
  },

  // A window of other proportions on a dense display: black bars, a canvas pixel for each of the
  // display's, and taps still land on the screen point under the finger. At a scale of 2.08 the
  // screen is shown at exactly 2, every line as thick as every other.
  async scaledWithBarsOnDenseDisplay(opts, lib) {
    const { page, close } = await open(opts, lib, { width: 1280, height: 800, scale: 2 });
    try {
      const layout = await page.evaluate(() => {
        const c = document.getElementById("screen");
        const r = c.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height, backing: c.width,
                 background: getComputedStyle(document.body).backgroundColor };
      });
      if (layout.height !== 768 || layout.width !== 1024 || layout.left !== 128 || layout.top !== 16)
        throw new Error(`the screen is not at a whole scale in the window: ${JSON.stringify(layout)}`);
      if (layout.backing !== Math.round(layout.width * 2)) throw new Error(`the canvas is not at the display's density: ${JSON.stringify(layout)}`);
      if (layout.background !== "rgb(0, 0, 0)") throw new Error(`the bars are ${layout.background}`);
      await P.settle(page);
      await P.tap(page, 510, 565);
      await P.settle(page);
      await P.expectScreen(page, opts, "page1");
    } finally {
      await close();
    }
  },

  // A 4K display (scale 2.81, too far from a whole number to give up the rest): the pixels are
  // copied unsmoothed, so the canvas holds no colour between two of the screen's.
  async crispOnA4kDisplay(opts, lib) {
    const { page, close } = await open(opts, lib, { width: 3840, height: 2160, scale: 1 });
    try {
      await P.settle(page);
      const found = await page.evaluate(() => {
        const colours = new Set();
        const s = Module.pintaloo.screen.getContext("2d").getImageData(0, 0, 1024, 768).data;
        for (let i = 0; i < s.length; i += 4) colours.add((s[i] << 16) | (s[i + 1] << 8) | s[i + 2]);
        const c = document.getElementById("screen");
        // A band across the intro's middle, through its lines and letters.
        const band = c.getContext("2d").getImageData(0, c.height >> 1, c.width, 64).data;
        let foreign = 0;
        for (let i = 0; i < band.length; i += 4) if (!colours.has((band[i] << 16) | (band[i + 1] << 8) | band[i + 2])) ++foreign;
        return { foreign, width: c.width, height: c.height };
      });
      if (found.width !== 2880 || found.height !== 2160) throw new Error(`the canvas is ${found.width} x ${found.height}`);
      if (found.foreign) throw new Error(`${found.foreign} pixels of the canvas are smoothed colours the screen does not have`);
    } finally {
      await close();
    }
  },

  // The first tap asks for full screen (a browser grants it only inside a gesture), and the
  // colouring screen shows the program's own cursor on the canvas.
  async fullScreenOnFirstTapAndTheProgramsCursor(opts, lib) {
    const { page, close } = await open(opts, lib);
    try {
      await P.settle(page);
      const before = await page.evaluate(() => ({ full: !!document.fullscreenElement, want: Module.pintaloo.wantFullScreen,
                                                  cursor: document.getElementById("screen").style.cursor }));
      if (before.full || !before.want) throw new Error(`before the first tap: ${JSON.stringify(before)}`);
      if (/url\(/.test(before.cursor)) throw new Error(`the intro shows the colouring cursor: ${before.cursor}`);
      await P.tap(page, 510, 565);
      await P.settle(page);
      const after = await page.evaluate(() => ({ full: !!document.fullscreenElement,
                                                 cursor: document.getElementById("screen").style.cursor }));
      if (!after.full) throw new Error("the first tap did not ask for full screen");
      if (!/^url\("?data:image\/png/.test(after.cursor)) throw new Error(`the colouring screen's cursor is ${after.cursor}`);
    } finally {
      await close();
    }
  },

  // A two-finger tap takes back the last fill at once, and neither finger fills; Ctrl+Y, Ctrl+Z and
  // Backspace step through the page's versions as on the desktop.
  async twoFingerTapAndKeysUndo(opts, lib) {
    const { page, close } = await open(opts, lib);
    try {
      await P.settle(page);
      await P.click(page, 510, 565);
      await P.settle(page);
      await P.click(page, 600, 200);
      await P.settle(page);
      await P.tap(page, 490, 465);
      await P.settle(page);
      await P.expectScreen(page, opts, "fill-tap");
      await P.twoFingerTap(page, 300, 300, 700, 500);
      await P.settle(page);
      await P.expectScreen(page, opts, "fill-click");
      const steps = [[["Control", "y"], "fill-tap"], [["Control", "z"], "fill-click"], [["Backspace"], "page1"],
                     [["Control", "Shift", "z"], "fill-click"]];
      for (const [keys, screen] of steps) {
        for (const k of keys) await page.keyboard.down(k);
        for (const k of [...keys].reverse()) await page.keyboard.up(k);
        await P.settle(page);
        await P.expectScreen(page, opts, screen);
      }
    } finally {
      await close();
    }
  },

  // A second finger on the intro's button while the first rests elsewhere does nothing.
  async secondFingerDoesNothing(opts, lib) {
    const { page, close } = await open(opts, lib);
    try {
      await P.settle(page);
      const cdp = await page.createCDPSession();
      const first = { x: 100, y: 100, id: 1 }, second = { x: 510, y: 565, id: 2 };
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [first] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [first, second] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [first] });
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await P.settle(page);
      await P.expectScreen(page, opts, "intro");
    } finally {
      await close();
    }
  },
};
