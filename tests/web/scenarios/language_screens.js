// The browser in the family's language, chosen by the browser's languages (navigator.languages). The
// title of each of the 26 pages, the About picture and the ending screen's words are compared with
// the language's reference crops, the very files the Linux and Windows builds are compared with
// (tests/realwindow/language/): the pictures are the program's own resources, drawn by its own code,
// so the screens are the same pixel for pixel on every system. The print dialog is the one screen
// left out: in the browser Print opens the browser's own print dialog (it chooses the printer, in
// the browser's language), and the program shows no dialog of its own.
"use strict";
const fs = require("fs");
const path = require("path");
const P = require("../lib/program.js");

// REALWINDOW_LANGUAGE_SCREENS names another folder of them, as for the real-window scenarios.
const REFERENCES = process.env.REALWINDOW_LANGUAGE_SCREENS || path.join(__dirname, "..", "..", "realwindow", "language");
const PAGES = 26;
const TITLE = { x: 414, y: 701, w: 196, h: 48 };
const ABOUT = { x: 332, y: 204, w: 360, h: 360 };
const ENDING = { x: 0, y: 0, w: 1024, h: 200 };  // the band across the ending screen's top, its words

// Opens the site in a browser whose languages are `languages` (a comma list, as Accept-Language).
// Headless Chromium takes navigator.languages from --accept-lang alone; --lang, which a browser with
// a window takes them from, is given too, as a family's browser has it.
async function open(opts, lib, languages) {
  const { server, url } = await lib.startServer(opts.site);
  const browser = await lib.launch({ args: [`--lang=${languages.split(",")[0]}`, `--accept-lang=${languages}`] });
  const page = await browser.newPage();
  page.on("pageerror", (e) => console.log(`page error: ${e.message}`));
  await page.goto(url);
  const seen = await page.evaluate(() => navigator.languages.join(","));
  if (seen !== languages) throw new Error(`the browser's languages are ${seen}, not ${languages}`);
  await P.waitForIntro(page);
  await P.pastTheIntro(page);
  return { page, close: async () => { await browser.close(); server.close(); } };
}

function crop(screen, box) {
  const out = Buffer.alloc(box.w * box.h * 3);
  for (let row = 0; row < box.h; ++row) {
    const from = ((box.y + row) * P.W + box.x) * 3;
    screen.copy(out, row * box.w * 3, from, from + box.w * 3);
  }
  return out;
}

// A reference PNG as RGB, decoded by the browser without any colour conversion; null when the file is
// not there.
async function readReference(page, file) {
  if (!fs.existsSync(file)) return null;
  const decoded = await page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }),
                                           { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const c = document.createElement("canvas");
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext("2d");
    g.drawImage(bitmap, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    let s = "";
    for (let i = 0; i < data.length; i += 4) s += String.fromCharCode(data[i], data[i + 1], data[i + 2]);
    return { width: c.width, height: c.height, rgb: btoa(s) };
  }, fs.readFileSync(file).toString("base64"));
  return { width: decoded.width, height: decoded.height, rgb: Buffer.from(decoded.rgb, "base64") };
}

// How many pixels of the crop (w wide) differ from the first rows of the reference, and the first.
function compare(image, w, reference, name) {
  const h = image.length / 3 / w;
  if (reference.width !== w || reference.height < h) throw new Error(`${name} is ${reference.width} x ${reference.height}, the crop ${w} x ${h}`);
  let differ = 0, first = -1;
  for (let i = 0; i < image.length; i += 3) {
    if (image[i] !== reference.rgb[i] || image[i + 1] !== reference.rgb[i + 1] || image[i + 2] !== reference.rgb[i + 2]) {
      if (first < 0) first = i / 3;
      ++differ;
    }
  }
  return { differ, x: first % w, y: Math.floor(first / w), h };
}

// The crop (w wide, a stack of bands `band` high) against the first rows of the reference
// LANGUAGE-WHAT.png. Another language's crop that is the English one was not translated, whatever
// its reference says.
async function expectReference(page, opts, language, what, image, w, band) {
  const name = `${language}-${what}.png`;
  const reference = await readReference(page, path.join(REFERENCES, name));
  if (!reference) throw new Error(`${what}: no reference ${name} in ${REFERENCES}`);
  const english = language === "en" ? null : await readReference(page, path.join(REFERENCES, `en-${what}.png`));
  if (english && compare(image, w, english, `en-${what}.png`).differ === 0) {
    throw new Error(`${what}: the English screen, not the ${language} one`);
  }
  const found = compare(image, w, reference, name);
  if (found.differ) {
    const file = path.join(opts.artifacts, `browser-${name}`);
    await P.savePng(page, image, file, w, found.h);
    throw new Error(`${what}: ${found.differ} pixels differ from ${name}, the first at (${found.x}, ${found.y})` +
                    (band ? ` (page ${Math.floor(found.y / band) + 1})` : "") + `; the browser's crop is ${file}`);
  }
}

// The languages `languages` give the program `expected`'s screens: the title of page 1 (or of all the
// pages, Down to the next), the About picture and the ending screen's words.
async function expectLanguage(opts, lib, languages, expected, allPages) {
  const { page, close } = await open(opts, lib, languages);
  try {
    const titles = [];
    for (let n = 1; n <= (allPages ? PAGES : 1); ++n) {
      if (n > 1) {
        await page.keyboard.press("ArrowDown");
        await P.settle(page);
      }
      titles.push(crop(await P.screenRgb(page), TITLE));
    }
    await expectReference(page, opts, expected, "titles", Buffer.concat(titles), TITLE.w, TITLE.h);
    await page.keyboard.press("i");
    await P.settle(page);
    await expectReference(page, opts, expected, "about", crop(await P.screenRgb(page), ABOUT), ABOUT.w, 0);
    await page.keyboard.press("Escape");
    await P.settle(page);
    await page.keyboard.press("q");
    await P.settle(page);
    await expectReference(page, opts, expected, "ending", crop(await P.screenRgb(page), ENDING), ENDING.w, 0);
  } finally {
    await close();
  }
}

module.exports = {
  async german(opts, lib) { await expectLanguage(opts, lib, "de", "de", true); },
  async polish(opts, lib) { await expectLanguage(opts, lib, "pl", "pl", true); },
  async englishAsBefore(opts, lib) { await expectLanguage(opts, lib, "en-US,en", "en", true); },
  // A region falls back to its language.
  async regionOfGerman(opts, lib) { await expectLanguage(opts, lib, "de-AT", "de", false); },
  // A language without a catalogue gives English; the first of the list with one wins.
  async withoutCatalogue(opts, lib) { await expectLanguage(opts, lib, "ja", "en", false); },
  async firstWithCatalogue(opts, lib) { await expectLanguage(opts, lib, "ja,pl,de", "pl", false); },
};
