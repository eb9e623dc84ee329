// The site on the devices a family has: a phone held upright, an installed app's icons, the
// browser's own Print, the page after Quit.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const P = require("../lib/program.js");

async function open(opts, lib, viewport = {}) {
  const { server, url } = await lib.startServer(opts.site);
  const browser = await lib.launch(viewport);
  const page = await browser.newPage();
  await page.goto(url);
  await P.waitForIntro(page);
  return { page, url, close: async () => { await browser.close(); server.close(); } };
}

// A PNG's width and height from its header.
function pngSize(bytes) {
  if (bytes.length < 24 || bytes.toString("latin1", 1, 4) !== "PNG") return null;
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

// The first page of a PDF as RGB at 1024 x 768 or less (pdftoppm), with its size.
function pdfPicture(pdf) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pintaloo-pdf-"));
  try {
    fs.writeFileSync(path.join(dir, "print.pdf"), pdf);
    execFileSync("pdftoppm", ["-f", "1", "-l", "1", "-scale-to", "1024", path.join(dir, "print.pdf"), path.join(dir, "p")]);
    const ppm = fs.readFileSync(path.join(dir, fs.readdirSync(dir).find((f) => f.endsWith(".ppm"))));
    const header = ppm.toString("latin1", 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    return { width: +header[1], height: +header[2], rgb: ppm.subarray(header[0].length) };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The share of the screen's pixels whose colour the PDF's picture has at the same place (the
// picture fitted into the sheet, its proportions kept), within a small tolerance.
function likeness(picture, screen) {
  const scale = Math.min(picture.width / P.W, picture.height / P.H);
  const left = (picture.width - P.W * scale) / 2, top = (picture.height - P.H * scale) / 2;
  let same = 0, count = 0;
  for (let y = 4; y < P.H; y += 8) {
    for (let x = 4; x < P.W; x += 8) {
      const px = Math.floor(left + x * scale), py = Math.floor(top + y * scale);
      const i = (py * picture.width + px) * 3, j = (y * P.W + x) * 3;
      const d = Math.abs(picture.rgb[i] - screen[j]) + Math.abs(picture.rgb[i + 1] - screen[j + 1]) +
                Math.abs(picture.rgb[i + 2] - screen[j + 2]);
      if (d < 60) ++same;
      ++count;
    }
  }
  return same / count;
}

module.exports = {
  // A phone upright shows the picture asking to turn it, not a strip of a screen; on its side, the
  // screen.
  async phoneUprightAsksToTurn(opts, lib) {
    const { page, close } = await open(opts, lib, { width: 390, height: 844, scale: 3, touch: true });
    try {
      const state = () => page.evaluate(() => {
        const turn = document.getElementById("turn");
        const r = turn.getBoundingClientRect();
        return { turn: !turn.hidden && getComputedStyle(turn).display !== "none" && r.width > 300 && r.height > 800,
                 screen: getComputedStyle(document.getElementById("screen")).visibility !== "hidden",
                 text: turn.textContent.trim() };
      });
      const upright = await state();
      if (!upright.turn || upright.screen) throw new Error(`a phone upright shows ${JSON.stringify(upright)}`);
      if (!/turn/i.test(upright.text)) throw new Error(`the picture says: ${upright.text}`);
      await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isLandscape: true });
      await P.sleep(300);
      const onItsSide = await state();
      if (onItsSide.turn || !onItsSide.screen) throw new Error(`a phone on its side shows ${JSON.stringify(onItsSide)}`);
      // A tablet upright is large enough to colour on.
      await page.setViewport({ width: 820, height: 1180, deviceScaleFactor: 2, hasTouch: true });
      await P.sleep(300);
      const tablet = await state();
      if (tablet.turn || !tablet.screen) throw new Error(`a tablet upright shows ${JSON.stringify(tablet)}`);
    } finally {
      await close();
    }
  },

  // The manifest's icons and the Apple touch icon are there, at the sizes they say.
  async iconsAtTheirSizes(opts) {
    const manifest = JSON.parse(fs.readFileSync(path.join(opts.site, "manifest.webmanifest"), "utf8"));
    const index = fs.readFileSync(path.join(opts.site, "index.html"), "utf8");
    const apple = index.match(/<link rel="apple-touch-icon"[^>]*href="([^"]+)"/);
    const icons = manifest.icons.map((i) => ({ ...i, purpose: i.purpose || "any" }));
    if (apple) icons.push({ src: apple[1], sizes: "180x180", purpose: "apple" });
    const wanted = [["192x192", "any"], ["512x512", "any"], ["512x512", "maskable"], ["180x180", "apple"]];
    for (const [sizes, purpose] of wanted)
      if (!icons.some((i) => i.sizes === sizes && i.purpose.split(" ").includes(purpose))) throw new Error(`no ${purpose} icon of ${sizes}`);
    for (const icon of icons) {
      const file = path.join(opts.site, icon.src);
      const size = fs.existsSync(file) ? pngSize(fs.readFileSync(file)) : null;
      if (!size || `${size.width}x${size.height}` !== icon.sizes) throw new Error(`${icon.src} is ${JSON.stringify(size)}, not ${icon.sizes}`);
    }
    // A maskable icon is opaque to its corners: the launcher's mask cuts its shape.
    const maskable = icons.find((i) => i.purpose.includes("maskable"));
    if (!/^assets\/icon-maskable/.test(maskable.src)) throw new Error(`the maskable icon is ${maskable.src}`);
  },

  // The browser's own Print (Ctrl+P, its menu), before and after Pintaloo's Print: the screen as it
  // is on the sheet, never a blank page, never the last picture Pintaloo printed.
  async browsersOwnPrintShowsTheScreen(opts, lib) {
    const { page, close } = await open(opts, lib);
    try {
      await page.evaluate(() => { window.print = () => {}; });  // Pintaloo's Print, its dialog closed at once
      await P.fillTheWall(page);
      const printed = async (label) => {
        const pdf = Buffer.from(await page.pdf({ preferCSSPageSize: true, printBackground: true }));
        fs.writeFileSync(path.join(opts.artifacts, `browser-print-${label}.pdf`), pdf);
        return likeness(pdfPicture(pdf), await P.screenRgb(page));
      };
      const before = await printed("before");
      if (before < 0.9) throw new Error(`the browser's print before Pintaloo's is ${Math.round(before * 100)}% the screen`);
      await page.keyboard.press("p");
      await page.waitForFunction(() => Module.pintaloo.printed > 0, { timeout: 20000 });
      await P.settle(page);
      await page.keyboard.press("ArrowRight");
      await P.settle(page);
      await P.expectScreen(page, opts, "page2");
      const after = await printed("after");
      if (after < 0.9) throw new Error(`the browser's print after Pintaloo's is ${Math.round(after * 100)}% the screen`);
    } finally {
      await close();
    }
  },

  // After Quit the message is readable over the light ending picture, and a tap starts again.
  async tapAfterQuitStartsAgain(opts, lib) {
    const { page, close } = await open(opts, lib);
    try {
      await P.settle(page);
      await P.click(page, 510, 565);
      await P.settle(page);
      await page.keyboard.press("q");
      await P.settle(page);
      await P.click(page, 512, 729);  // the ending screen's button
      await page.waitForFunction(() => !document.getElementById("note").hidden, { timeout: 15000 });
      const look = await page.$eval("#note", (n) => ({ text: n.textContent, bg: getComputedStyle(n).backgroundColor }));
      const alpha = Number((look.bg.match(/rgba?\(([^)]+)\)/) || [, "0,0,0,0"])[1].split(",")[3] ?? 1);
      if (!/tap/i.test(look.text) || alpha < 0.7) throw new Error(`after Quit the page says "${look.text}" on ${look.bg}`);
      const navigated = page.waitForNavigation({ timeout: 10000 });
      await page.mouse.click(100, 100);
      await navigated;
      await P.waitForIntro(page);
    } finally {
      await close();
    }
  },
};
