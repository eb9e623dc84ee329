// The music for as long as a child colours: the song from its first bar once the sound can be heard,
// on past two of its ends (each restart is the timer's own tick, which must never wait), with the
// program still answering afterwards and the audio let go when it closes. About three minutes.
"use strict";
const fs = require("fs");
const path = require("path");
const P = require("../lib/program.js");

// The first note-on of the song in time order (ties in track order), as the sequencer sends it.
function firstNoteOn(file) {
  const b = fs.readFileSync(file);
  const tracks = b.readUInt16BE(10);
  let at = 14, best = null;
  for (let t = 0; t < tracks; ++t) {
    const end = at + 8 + b.readUInt32BE(at + 4);
    let p = at + 8, tick = 0, status = 0;
    const varLen = () => {
      let v = 0, c;
      do { c = b[p++]; v = (v << 7) | (c & 0x7f); } while (c & 0x80);
      return v;
    };
    while (p < end) {
      tick += varLen();
      let c = b[p];
      if (c === 0xff || c === 0xf0 || c === 0xf7) {
        p += c === 0xff ? 2 : 1;
        const n = varLen();
        p += n;
        continue;
      }
      if (c & 0x80) { status = c; ++p; }
      const d1 = b[p++], d2 = (status & 0xe0) === 0xc0 ? 0 : b[p++];
      if ((status & 0xf0) === 0x90 && d2 > 0) {
        if (!best || tick < best.tick) best = { tick, message: status | (d1 << 8) | (d2 << 16) };
        break;
      }
    }
    at = end;
  }
  return best.message;
}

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
    return max;
  }, ms);
}

module.exports = {
  async playsOnPastTwoSongEnds(opts, lib) {
    const song = path.join(opts.site, "..", "native", "data", "zirko20.mid");
    if (!fs.existsSync(song)) throw new P.Skipped(`no song at ${song}`);
    const expectedFirst = firstNoteOn(song);
    const { server, url } = await lib.startServer(opts.site);
    const browser = await lib.launch();
    const errors = [];
    try {
      const page = await browser.newPage();
      page.on("pageerror", (err) => errors.push(err.message));
      page.on("console", (m) => { if (/RuntimeError|Aborted|out of bounds/.test(m.text())) errors.push(m.text()); });
      await page.goto(url);
      await P.waitForIntro(page);
      await P.settle(page);
      await P.sleep(4000);  // a child looks at the intro a while: the song must not be playing into silence
      await P.click(page, 510, 565);
      await page.waitForFunction(() => window.PintalooMusic && PintalooMusic.ready && PintalooMusic.sent > 0,
                                 { timeout: 30000 });
      const start = Date.now();
      const first = await page.evaluate(() => ({ lost: PintalooMusic.lost, notes: PintalooMusic.firstNotes.slice() }));
      if (first.lost) throw new Error(`${first.lost} messages of the song went to a synthesizer not yet ready`);
      if (first.notes[0] !== expectedFirst)
        throw new Error(`the first note is 0x${(first.notes[0] >>> 0).toString(16)}, not the song's first ` +
                        `(0x${expectedFirst.toString(16)}): the song did not start from its beginning`);
      const length = 87.3e3;  // the song's length; each end is heard a few seconds after it
      for (const end of [1, 2]) {
        const wait = start + end * length + 3000 - Date.now();
        if (wait > 0) await P.sleep(wait);
        if (errors.length) throw new Error(`page error after ${(Date.now() - start) / 1000} s: ${errors[0]}`);
        const resets = await page.evaluate(() => PintalooMusic.resets);
        if (resets < end) throw new Error(`the song has not ended ${end} times (${resets} restarts)`);
        const peak = await loudest(page, 2500);
        if (!(peak > 0.01)) throw new Error(`silent after the song's end ${end} (peak ${peak})`);
      }
      await page.keyboard.press("q");
      await P.settle(page);
      await P.expectScreen(page, opts, "ending");
      await P.click(page, 512, 729);  // the ending screen's button: the program closes
      await page.waitForFunction(() => PintalooMusic.context.state === "closed", { timeout: 10000, polling: 100 })
        .catch(async () => {
          const state = await page.evaluate(() => PintalooMusic.context.state);
          throw new Error(`the audio is ${state} after the program closed`);
        });
      if (errors.length) throw new Error(`page error: ${errors[0]}`);
    } finally {
      await browser.close();
      server.close();
    }
  },
};
