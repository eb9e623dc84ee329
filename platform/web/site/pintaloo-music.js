// The music on the page's side: the synthesizer's worklet, the SoundFont (fetched once the intro is
// on screen, then kept by the service worker), and the program's MIDI messages stamped with the
// audio frame they are due at.
"use strict";

(function () {
  const assets = window.PINTALOO_ASSETS;
  // Messages are due this long after their tick, so a tick that runs late still lands in time.
  const LEAD_SECONDS = 0.12;
  const soundFont = fetch(assets["soundfont.sf2"]).then((r) => {
    if (!r.ok) throw new Error(`the SoundFont did not load (${r.status})`);
    return r.arrayBuffer();
  });
  soundFont.catch((err) => console.warn(`pintaloo: no music: ${err.message}`));

  let context = null, node = null, attaching = null;
  // The program's music timer runs only while the music can be heard (platform/timer/web/web_timer.h):
  // the song starts from its first bar when the sound does, not somewhere after it.
  function holdTimer() {
    const sounding = music.ready && context && context.state === "running";
    if (window.Module && Module._pintaloo_timer_hold) Module._pintaloo_timer_hold(sounding ? 0 : 1);
  }
  // Before the synthesizer is ready the music is silent, but each channel's instrument and
  // controllers are kept, so a song already playing sounds right once it is.
  const channelState = new Map();

  function remember(message) {
    const kind = message & 0xf0;
    if (kind === 0xc0 || kind === 0xb0 || kind === 0xe0) {
      const key = kind === 0xb0 ? `${message & 0xff}:${(message >> 8) & 0x7f}` : `${message & 0xff}`;
      channelState.set(key, message);
    }
  }

  function frameFor(dueMs) {
    const rate = context.sampleRate;
    const ts = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
    let seconds;
    if (dueMs >= 0 && ts && ts.performanceTime > 0) seconds = ts.contextTime + (dueMs - ts.performanceTime) / 1000;
    else seconds = context.currentTime;
    return Math.round((seconds + LEAD_SECONDS) * rate);
  }

  const music = {
    peak: 0,       // the output's peak in the last report, for the tests
    reports: 0,
    late: 0,       // messages that reached the synthesizer after their frame, for the figures
    ready: false,
    // output: the node the music plays into (the page's mix).
    attach(ctx, output) {
      if (attaching) return attaching;
      context = ctx;
      music.context = ctx;
      ctx.addEventListener("statechange", holdTimer);
      attaching = ctx.audioWorklet.addModule(assets["libfluidsynth.js"])
        .then(() => ctx.audioWorklet.addModule(assets["js-synthesizer.worklet.js"]))
        .then(() => ctx.audioWorklet.addModule(assets["pintaloo-worklet.js"]))
        .then(() => {
          node = new AudioWorkletNode(ctx, "pintaloo-synth", { numberOfInputs: 0, outputChannelCount: [2] });
          node.port.onmessage = (e) => {
            const d = e.data;
            if (d.type === "level") {
              music.peak = d.peak;
              music.late = d.late;
              ++music.reports;
            } else if (d.type === "ready") {
              music.ready = true;
              const frame = frameFor(-1);
              for (const message of channelState.values()) node.port.postMessage({ type: "midi", message, frame });
              holdTimer();
            } else if (d.type === "error") {
              console.warn(`pintaloo: no music: ${d.text}`);
            }
          };
          node.connect(output || ctx.destination);
          return soundFont;
        })
        .then((bytes) => node.port.postMessage({ type: "soundfont", bytes: bytes.slice(0) }))
        .catch((err) => console.warn(`pintaloo: no music: ${err.message || err}`));
      return attaching;
    },
    sent: 0,       // messages the synthesizer was given, and those lost before it was ready (tests)
    lost: 0,
    firstNotes: [],  // the first note-ons it was given, for the tests
    send(message, dueMs) {
      remember(message);
      if (!node || !music.ready) {
        ++music.lost;
        return;
      }
      ++music.sent;
      if ((message & 0xf0) === 0x90 && (message >> 16) & 0x7f && music.firstNotes.length < 8) music.firstNotes.push(message);
      node.port.postMessage({ type: "midi", message, frame: frameFor(dueMs) });
    },
    resets: 0,
    reset() {
      ++music.resets;
      channelState.clear();
      if (node) node.port.postMessage({ type: "reset" });
    },
  };
  window.PintalooMusic = music;
})();
