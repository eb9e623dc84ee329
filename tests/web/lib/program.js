// Driving the program on the page: waiting for it to rest, input at screen points, the screen read
// back, and comparisons with the Linux build's screens.
"use strict";
const fs = require("fs");
const path = require("path");

const W = 1024;
const H = 768;

function sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

// The intro is on the canvas: the program has shown its first screen.
async function waitForIntro(page, timeout = 20000) {
  await page.waitForFunction(() => window.Module && Module.pintaloo && Module.pintaloo.presents > 0, { timeout });
}

// At rest: nothing shown for quietMs and no input waiting for the program.
async function settle(page, quietMs = 600, timeout = 30000) {
  const deadline = Date.now() + timeout;
  let last = -1, since = Date.now();
  for (;;) {
    const state = await page.evaluate(() => Module.pintaloo.presents);
    if (state !== last) {
      last = state;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return;
    }
    if (Date.now() > deadline) throw new Error("the program did not come to rest");
    await sleep(50);
  }
}

// The screen point's place in the page (the middle of its pixel).
async function clientPoint(page, x, y) {
  return page.evaluate((x, y, W, H) => {
    const r = document.getElementById("screen").getBoundingClientRect();
    return { x: r.left + ((x + 0.5) * r.width) / W, y: r.top + ((y + 0.5) * r.height) / H };
  }, x, y, W, H);
}

async function click(page, x, y) {
  const p = await clientPoint(page, x, y);
  await page.mouse.click(p.x, p.y);
}

async function tap(page, x, y) {
  const p = await clientPoint(page, x, y);
  await page.touchscreen.tap(p.x, p.y);
}

// Two fingers down at two screen points one after the other, then both lifted, as a child taps with two.
async function twoFingerTap(page, x1, y1, x2, y2) {
  const a = await clientPoint(page, x1, y1), b = await clientPoint(page, x2, y2);
  const cdp = await page.createCDPSession();
  const first = { x: a.x, y: a.y, id: 1 }, second = { x: b.x, y: b.y, id: 2 };
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [first] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [first, second] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [first] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// The program's screen, 3 bytes a pixel.
async function screenRgb(page, which = "screen") {
  const base64 = await page.evaluate((which) => {
    const canvas = which === "screen" ? Module.pintaloo.screen : document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array((data.length / 4) * 3);
    for (let i = 0, j = 0; i < data.length; i += 4) {
      rgb[j++] = data[i];
      rgb[j++] = data[i + 1];
      rgb[j++] = data[i + 2];
    }
    let s = "";
    for (let i = 0; i < rgb.length; i += 0x8000) s += String.fromCharCode.apply(null, rgb.subarray(i, i + 0x8000));
    return btoa(s);
  }, which);
  return Buffer.from(base64, "base64");
}

// Writes RGB (the screen, or a part w x h) as a PNG through the page's canvas, for a person to look at.
async function savePng(page, rgb, file, w = W, h = H) {
  const dataUrl = await page.evaluate((base64, W, H) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const c = document.createElement("canvas");
    c.width = W;
    c.height = H;
    const image = new ImageData(W, H);
    for (let i = 0, j = 0; j < bytes.length; i += 4) {
      image.data[i] = bytes[j++];
      image.data[i + 1] = bytes[j++];
      image.data[i + 2] = bytes[j++];
      image.data[i + 3] = 255;
    }
    c.getContext("2d").putImageData(image, 0, 0);
    return c.toDataURL("image/png");
  }, rgb.toString("base64"), w, h);
  fs.writeFileSync(file, Buffer.from(dataUrl.split(",")[1], "base64"));
}

// Asserts the screen equals the Linux build's screen NAME, pixel for pixel.
async function expectScreen(page, opts, name, actual) {
  const expected = fs.readFileSync(path.join(opts.reference, `${name}.rgb`));
  actual = actual || (await screenRgb(page));
  let differ = 0, first = null;
  for (let i = 0; i < expected.length; i += 3) {
    if (expected[i] !== actual[i] || expected[i + 1] !== actual[i + 1] || expected[i + 2] !== actual[i + 2]) {
      if (!first) first = { x: (i / 3) % W, y: Math.floor(i / 3 / W) };
      ++differ;
    }
  }
  if (differ) {
    await savePng(page, actual, path.join(opts.artifacts, `${name}-browser.png`));
    await savePng(page, expected, path.join(opts.artifacts, `${name}-linux.png`));
    throw new Error(`${name}: ${differ} pixels differ from the Linux build's screen, the first at ` +
                    `(${first.x}, ${first.y}); both saved in ${opts.artifacts}`);
  }
}

// The scenario file's steps: [{step, args}]
function readScenario(file) {
  return fs.readFileSync(file, "utf8").split("\n").map((l) => l.trim()).filter((l) => l && !l.startsWith("#"))
    .map((l) => {
      const [step, ...args] = l.split(/\s+/);
      return { step, args };
    });
}

async function runStep(page, { step, args }) {
  if (step === "click") await click(page, Number(args[0]), Number(args[1]));
  else if (step === "tap") await tap(page, Number(args[0]), Number(args[1]));
  else if (step === "key") await page.keyboard.press(args[0]);
  else throw new Error(`unknown step ${step}`);
}

class Skipped extends Error {
  constructor(message) {
    super(message);
    this.skipped = true;
  }
}

// From the intro on screen: its OK, and page 1 at rest.
async function pastTheIntro(page) {
  await settle(page);
  await click(page, 510, 565);
  await settle(page);
}

// From the intro on screen: its OK, then the wall of page 1 filled with the colour chosen first.
async function fillTheWall(page) {
  await pastTheIntro(page);
  await click(page, 600, 200);
  await settle(page);
}

module.exports = { W, H, sleep, waitForIntro, settle, click, tap, twoFingerTap, pastTheIntro, fillTheWall, screenRgb, savePng, expectScreen, readScenario,
                   runStep, Skipped };
