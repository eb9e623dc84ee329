// The page's half of the browser host: the canvas, the pointer and the keys, activation and the end
// of the session (with pintaloo-store.js, which keeps the working folder in IndexedDB), cursors,
// sound effects, printing and the single tab. The program reaches
// it as Module.pintaloo (platform/web/, platform/*/web/); index.html names the build's files in PINTALOO_ASSETS.
"use strict";

(function () {
  const assets = window.PINTALOO_ASSETS;
  // The page's texts in the browser's language (pintaloo-texts.js, loaded first).
  const texts = window.PintalooTexts;
  const SCREEN_W = 1024;
  const SCREEN_H = 768;
  const WORK = "/pintaloo";
  // Input record kinds, as platform/web/web_host.cpp reads them.
  const MOVE = 0, DOWN = 1, UP = 2, KEY_DOWN = 3, KEY_UP = 4, ACTIVATE = 6, DEACTIVATE = 7;
  // Virtual-key codes the page itself sends or lets through with Ctrl held.
  const VK_BACK = 0x08, VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_Y = 0x59, VK_Z = 0x5a;

  const view = document.getElementById("screen");
  const loading = document.getElementById("loading");
  const viewContext = view.getContext("2d", { alpha: false });
  // The program's screen at its own size; the visible canvas shows it scaled.
  const screen = document.createElement("canvas");
  screen.width = SCREEN_W;
  screen.height = SCREEN_H;
  const screenContext = screen.getContext("2d", { alpha: false, willReadFrequently: true });
  let box = { left: 0, top: 0, width: SCREEN_W, height: SCREEN_H };

  function message(text) {
    const note = document.getElementById("note");
    note.textContent = text;
    note.hidden = false;
    loading.style.display = "none";
  }

  // ---- layout: the screen as large as the window allows, its proportions kept, black around it
  let crisp = false;
  function layout() {
    const w = window.innerWidth, h = window.innerHeight;
    const dpr = window.devicePixelRatio || 1;
    // A phone held upright would show a strip of colours too small for a finger: a picture asks to
    // turn it instead (a tablet upright is large enough).
    const upright = h > w && w / SCREEN_W < 0.6;
    document.body.classList.toggle("turn", upright);
    document.getElementById("turn").hidden = !upright;
    // The display's pixels for each of the screen's. From 2 on a whole number keeps every line
    // equally thick, when it costs little of the size; otherwise the pixels are copied unsmoothed,
    // so the lines stay sharp. Below 2 a smoothed picture looks better than uneven lines.
    let device = Math.min(w / SCREEN_W, h / SCREEN_H) * dpr;
    crisp = device >= 2;
    if (crisp && Math.floor(device) / device >= 0.85) device = Math.floor(device);
    const pixelsW = Math.max(1, Math.round(SCREEN_W * device)), pixelsH = Math.max(1, Math.round(SCREEN_H * device));
    const cssW = pixelsW / dpr, cssH = pixelsH / dpr;
    box = { left: Math.floor((w - cssW) / 2), top: Math.floor((h - cssH) / 2), width: cssW, height: cssH };
    Object.assign(view.style, { left: box.left + "px", top: box.top + "px", width: cssW + "px", height: cssH + "px",
                                imageRendering: crisp ? "pixelated" : "auto" });
    // The canvas has a pixel for each of the display's, so the screen is sharp on a dense display.
    view.width = pixelsW;
    view.height = pixelsH;
    redraw();
  }

  function redraw() {
    // A whole-number scale copies pixels as they are; any other is smoothed rather than uneven,
    // unless the display is dense enough for unsmoothed pixels to look even.
    const sx = view.width / SCREEN_W;
    viewContext.imageSmoothingEnabled = !crisp && Math.abs(sx - Math.round(sx)) > 1e-6;
    viewContext.imageSmoothingQuality = "high";
    viewContext.drawImage(screen, 0, 0, view.width, view.height);
  }

  // ---- the wait: the program's idle time is the page's
  const input = [];
  let resume = null, waitTimer = 0, wakePending = false;
  function resumeNow() {
    const r = resume;
    if (!r) return;
    resume = null;
    clearTimeout(waitTimer);
    r();
  }
  function wake() {
    // Never from inside the program's own call: the program resumes once the page's turn ends.
    if (resume) Promise.resolve().then(resumeNow);
    else wakePending = true;
  }
  function queue(kind, x, y, button, vk, ch) {
    input.push([kind, x, y, button, vk, ch]);
    wake();
  }

  // ---- the pointer: mouse, touch and pen alike; only the first finger counts
  let pointerId = null;
  let firstGesture = true;
  const host = {
    cursorX: SCREEN_W >> 1,
    cursorY: SCREEN_H >> 1,
    presents: 0,
    effects: 0,  // sound effects started, for the tests
    screen,
    wantFullScreen: false,
  };
  function toScreen(e) {
    const x = Math.floor(((e.clientX - box.left) / box.width) * SCREEN_W);
    const y = Math.floor(((e.clientY - box.top) / box.height) * SCREEN_H);
    host.cursorX = Math.min(SCREEN_W - 1, Math.max(0, x));
    host.cursorY = Math.min(SCREEN_H - 1, Math.max(0, y));
  }
  function buttonOf(e) {
    return e.button === 2 ? 1 : e.button === 1 ? 2 : 0;
  }
  function gesture() {
    startAudio();
    if (firstGesture) {
      firstGesture = false;
      // The pages are the child's: the browser is asked not to clear them when space runs low.
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
      if (host.wantFullScreen && !document.fullscreenElement && document.documentElement.requestFullscreen) {
        document.documentElement.requestFullscreen().then(() => {
          // Where the browser allows it in full screen, a phone stays on its side.
          const orientation = window.screen.orientation;
          if (orientation && orientation.lock) return orientation.lock("landscape");
          return undefined;
        }).catch(() => {});
      }
    }
  }
  // A two-finger tap takes back the last change. A finger's press is held back for a moment, so
  // that the first finger of a two-finger tap does not start a fill: a second finger within that
  // moment makes the two a tap; a lift, a move or the end of the moment lets the press through.
  const HOLD_MS = 100, TAP_MS = 500, TAP_SLOP = 24;
  let held = null;       // the press held back: { x, y, button, timer }
  let twoFinger = null;  // a two-finger tap under way: { down: Map of pointer id to where it landed, started, moved }
  function pressNow(x, y, button) {
    queue(MOVE, x, y, 0, 0, 0);
    queue(DOWN, x, y, button, 0, 0);
  }
  function releaseHeld() {
    if (!held) return;
    clearTimeout(held.timer);
    const h = held;
    held = null;
    pressNow(h.x, h.y, h.button);
  }
  function undoTap() {
    // The program takes the key that undoes; it ignores it while a fill or the wipe runs.
    queue(KEY_DOWN, host.cursorX, host.cursorY, 0, VK_BACK, 0x08);
    queue(KEY_UP, host.cursorX, host.cursorY, 0, VK_BACK, 0);
  }
  view.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    if (twoFinger) return;
    if (!e.isPrimary && e.pointerType === "touch" && held) {
      clearTimeout(held.timer);
      const first = [held.clientX, held.clientY];
      held = null;
      twoFinger = { down: new Map([[pointerId, first], [e.pointerId, [e.clientX, e.clientY]]]), started: performance.now(),
                    moved: false };
      try { view.setPointerCapture(e.pointerId); } catch (_) { /* lifted already */ }
      return;
    }
    if (!e.isPrimary || pointerId !== null) return;
    pointerId = e.pointerId;
    try { view.setPointerCapture(e.pointerId); } catch (_) { /* a pen lifted already */ }
    gesture();
    toScreen(e);
    if (e.pointerType !== "touch") {
      pressNow(host.cursorX, host.cursorY, buttonOf(e));
      return;
    }
    held = { x: host.cursorX, y: host.cursorY, button: buttonOf(e), clientX: e.clientX, clientY: e.clientY,
             timer: setTimeout(releaseHeld, HOLD_MS) };
  });
  view.addEventListener("pointermove", (e) => {
    if (twoFinger) {
      const landed = twoFinger.down.get(e.pointerId);
      if (landed && Math.hypot(e.clientX - landed[0], e.clientY - landed[1]) > TAP_SLOP) twoFinger.moved = true;
      return;
    }
    if (!e.isPrimary) return;
    if (e.pointerType !== "mouse" && pointerId !== e.pointerId) return;
    if (held && Math.hypot(e.clientX - held.clientX, e.clientY - held.clientY) > TAP_SLOP / 2) releaseHeld();
    if (held) return;
    toScreen(e);
    queue(MOVE, host.cursorX, host.cursorY, 0, 0, 0);
  });
  function pointerEnd(e) {
    if (twoFinger) {
      if (!twoFinger.down.delete(e.pointerId)) return;
      if (e.pointerId === pointerId) pointerId = null;
      if (twoFinger.down.size) return;
      const quick = performance.now() - twoFinger.started <= TAP_MS && !twoFinger.moved && e.type === "pointerup";
      twoFinger = null;
      if (quick) undoTap();
      return;
    }
    if (e.pointerId !== pointerId) return;
    releaseHeld();
    pointerId = null;
    toScreen(e);
    queue(UP, host.cursorX, host.cursorY, buttonOf(e), 0, 0);
  }
  view.addEventListener("pointerup", pointerEnd);
  view.addEventListener("pointercancel", pointerEnd);
  for (const type of ["contextmenu", "selectstart", "dragstart", "gesturestart"])
    document.addEventListener(type, (e) => e.preventDefault());
  document.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });

  // ---- the keys
  const passKeys = new Set(["F5", "F11", "F12"]);
  // Called directly: ccall would take the program's sleep for a call of its own still running.
  const encoder = new TextEncoder();
  function translateKey(name, ctrl) {
    const bytes = encoder.encode(name);
    const at = Module._malloc(bytes.length + 1);
    if (!at) return 0;
    Module.HEAPU8.set(bytes, at);
    Module.HEAPU8[at + bytes.length] = 0;
    const code = Module._pintaloo_translate_key(at, ctrl ? 1 : 0);
    Module._free(at);
    return code;
  }
  function key(e, down) {
    if (passKeys.has(e.key) || !(window.Module && Module.calledRun)) return;
    const ctrl = e.ctrlKey || e.metaKey;
    const code = translateKey(e.key, ctrl);
    const vk = code & 0xffff;
    if (!vk) return;
    // With Ctrl held, keys are the browser's own shortcuts, but for Ctrl and Shift themselves and the
    // program's undo and redo (Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y).
    if (ctrl && down && vk !== VK_CONTROL && vk !== VK_SHIFT && vk !== VK_Z && vk !== VK_Y) return;
    e.preventDefault();
    if (down) gesture();
    queue(down ? KEY_DOWN : KEY_UP, host.cursorX, host.cursorY, 0, vk, down ? ((code >> 16) & 0xff) | (e.repeat ? 256 : 0) : 0);
  }
  window.addEventListener("keydown", (e) => key(e, true));
  window.addEventListener("keyup", (e) => key(e, false));

  // ---- activation: a hidden tab or a window without the focus is a window another took over
  let active = true;
  function setActive(on) {
    if (on === active) return;
    active = on;
    queue(on ? ACTIVATE : DEACTIVATE, 0, 0, 0, 0, 0);
    if (on) {
      wakeAudio();
    } else {
      syncOut();
      restAudioLater();
    }
  }
  document.addEventListener("visibilitychange", () => {
    setActive(!document.hidden && document.hasFocus());
    // A hidden tab may be closed, or killed later without a word: the session may end.
    if (document.hidden) store.sessionMayEnd();
    else store.sessionGoesOn();
  });
  window.addEventListener("blur", () => setActive(false));
  window.addEventListener("focus", () => setActive(!document.hidden));
  window.addEventListener("pagehide", () => store.sessionMayEnd());
  window.addEventListener("pageshow", (e) => { if (e.persisted && !document.hidden) store.sessionGoesOn(); });

  // ---- cursors
  const cursors = new Map();
  let cursorCss = "default";
  function setCursor(css) {
    if (css === cursorCss) return;
    cursorCss = css;
    view.style.cursor = css;
  }

  // ---- sound effects: one channel, a new sound replaces the one playing
  let audio = null;
  let mix = null, effects = null;  // the limiter every sound goes through; the effects' volume
  let effect = null;  // the source playing, or the request waiting for its decoding
  const decoded = new Map();
  function startAudio() {
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context({ latencyHint: "interactive" });
    audio.resume().catch(() => {});
    // The desktop's mix: the effects at half volume (-6 dBFS), the music at the synthesizer's own
    // level below them, and the sum through a peak limiter just under full scale (fast attack,
    // 150 ms release), so a loud song with an effect is turned down, never clipped.
    mix = audio.createDynamicsCompressor();
    mix.threshold.value = -1.4;
    mix.knee.value = 0;
    mix.ratio.value = 20;
    mix.attack.value = 0;
    mix.release.value = 0.15;
    mix.connect(audio.destination);
    effects = audio.createGain();
    effects.gain.value = 0.5;
    effects.connect(mix);
    if (window.PintalooMusic) window.PintalooMusic.attach(audio, mix);
  }
  // The program plays nothing while it is not active (its music stops with the deactivation). Once
  // the notes' release and the reverb have died away the audio rests: a running AudioContext costs
  // some percent of a core for silence, for as long as the tab stays in the background.
  const AUDIO_REST_MS = 3000;
  let audioRest = 0;
  function restAudioLater() {
    clearTimeout(audioRest);
    audioRest = setTimeout(() => {
      if (!active && audio && audio.state === "running" && !effect) audio.suspend().catch(() => {});
    }, AUDIO_REST_MS);
  }
  function wakeAudio() {
    clearTimeout(audioRest);
    if (audio && audio.state === "suspended") audio.resume().catch(() => {});
  }
  function fingerprint(bytes) {
    let h = 2166136261;
    for (let i = 0; i < bytes.length; i += 7) h = Math.imul(h ^ bytes[i], 16777619);
    return bytes.length + ":" + (h >>> 0);
  }
  // A stopped or replaced effect fades out over 8 ms: stopped dead mid-wave it would click.
  const EFFECT_FADE_SECONDS = 0.008;
  function stopEffect() {
    if (effect && effect.source) {
      const t = audio.currentTime;
      effect.gain.gain.setValueAtTime(1, t);
      effect.gain.gain.linearRampToValueAtTime(0, t + EFFECT_FADE_SECONDS);
      try { effect.source.stop(t + EFFECT_FADE_SECONDS + 0.002); } catch (_) { /* ended already */ }
    }
    effect = null;
  }
  function playEffect(bytes, loop) {
    stopEffect();
    if (!audio) return;  // before the first gesture the browser plays nothing
    wakeAudio();
    const request = { source: null };
    effect = request;
    const start = (buffer) => {
      if (effect !== request) return;
      const source = audio.createBufferSource();
      source.buffer = buffer;
      source.loop = loop;
      request.gain = audio.createGain();
      source.connect(request.gain);
      request.gain.connect(effects);
      source.onended = () => { if (effect === request) effect = null; };
      request.source = source;
      source.start();
      ++host.effects;
    };
    const key = fingerprint(bytes);
    const known = decoded.get(key);
    if (known) return start(known);
    audio.decodeAudioData(bytes.buffer).then((buffer) => {
      decoded.set(key, buffer);
      start(buffer);
    }, () => { if (effect === request) effect = null; });
  }

  // ---- the working folder in IndexedDB (pintaloo-store.js)
  const store = window.PintalooStore;
  const syncOut = store.syncOut;

  // ---- printing: the pages in the print area, then the browser's print dialog
  const printArea = document.getElementById("print-area");
  Object.assign(host, {
    present(rgba, width, height) {
      screenContext.putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      redraw();
      if (++host.presents === 1) {
        host.introAt = performance.now();
        document.body.classList.add("running");
        store.introShown();
        // The music's synthesizer and SoundFont come once the intro is on screen, then the rest of
        // the offline cache.
        setTimeout(loadMusic, 0);
        completeOfflineCache();
      }
    },
    wait(timeoutMs, wakeUp) {
      resume = wakeUp;
      if (timeoutMs >= 0) waitTimer = setTimeout(resumeNow, timeoutMs);
    },
    wake,
    takeWake() {
      const pending = wakePending;
      wakePending = false;
      return pending;
    },
    takeInput(records, max) {
      const n = Math.min(max, input.length);
      for (let i = 0; i < n; ++i) records.set(input[i], i * 6);
      input.splice(0, n);
      return n;
    },
    systemCursor(wait) { setCursor(wait ? "wait" : "default"); },
    cursorImage(rgba, width, height, hotX, hotY, key) {
      let css = cursors.get(key);
      if (!css) {
        const c = document.createElement("canvas");
        c.width = width;
        c.height = height;
        c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), width, height), 0, 0);
        css = "url(" + c.toDataURL("image/png") + ") " + hotX + " " + hotY + ", default";
        cursors.set(key, css);
      }
      setCursor(css);
    },
    fullScreen(on) {
      host.wantFullScreen = on;
      if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
      return true;
    },
    playWave: playEffect,
    stopWave: stopEffect,
    heartbeatTimer: 0,
    // The program's timers in batches: each tick still carries its own due time, and the music is
    // placed that far ahead (pintaloo-music.js), so a beat every 20 ms loses no timing.
    heartbeat(on) {
      if (on && !host.heartbeatTimer) host.heartbeatTimer = setInterval(() => Module._pintaloo_timer_heartbeat(), 20);
      if (!on && host.heartbeatTimer) {
        clearInterval(host.heartbeatTimer);
        host.heartbeatTimer = 0;
      }
    },
    midi(message, dueMs) { if (window.PintalooMusic) window.PintalooMusic.send(message, dueMs); },
    midiReset() { if (window.PintalooMusic) window.PintalooMusic.reset(); },
    printBegin() { printArea.replaceChildren(); },
    printPage(rgba, width, height) {
      const c = document.createElement("canvas");
      c.width = width;
      c.height = height;
      c.className = "sheet";
      c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba), width, height), 0, 0);
      printArea.appendChild(c);
    },
    printEnd() {
      if (!printArea.childElementCount) return false;
      host.printed = (host.printed || 0) + 1;
      // The print area stands for the screen only during this print: the browser's own Print later
      // prints the screen as it is then, not this print's picture.
      document.body.classList.add("printing");
      try {
        window.print();  // blocks until the browser's print dialog closes; the program waits as for a printer
      } finally {
        document.body.classList.remove("printing");
      }
      return true;
    },
    ended(code) {
      syncOut();
      // Nothing sounds after the end: the audio is let go once the last notes' release is over.
      if (audio) setTimeout(() => audio.close().catch(() => {}), 500);
      document.body.classList.remove("running");
      // An installed app has no reload button: a new tap anywhere starts again.
      message(texts.text("closed"));
      document.addEventListener("pointerdown", () => location.reload(), { once: true });
    },
    syncOut,
  });

  // ---- the music, loaded after the intro
  function loadMusic() {
    const script = document.createElement("script");
    script.src = assets["pintaloo-music.js"];
    script.onload = () => { if (audio && window.PintalooMusic) window.PintalooMusic.attach(audio, mix); };
    document.head.appendChild(script);
  }

  // ---- the program's files, downloaded by the page itself: the waiting picture shows how far they
  // have come, and a first visit keeps them in this release's offline cache (sw.js) at once, so the
  // service worker need not fetch them again.
  const CACHE = "pintaloo-" + window.PINTALOO_VERSION;
  const sizes = window.PINTALOO_SIZES || {};
  const PROGRAM_FILES = ["pintaloo.js", "pintaloo.wasm", "pintaloo.data"];
  const expected = PROGRAM_FILES.reduce((sum, name) => sum + (sizes[name] || 0), 0);
  let received = 0;
  host.loaded = 0;  // the share of the program's files arrived, for the tests
  function progress(bytes) {
    received += bytes;
    const share = expected ? Math.min(1, received / expected) : 0;
    host.loaded = share;
    document.getElementById("loading-fill").style.width = Math.max(3, Math.round(share * 100)) + "%";
    loading.setAttribute("aria-valuenow", String(Math.round(share * 100)));
  }
  function keep(url, bytes, type) {
    // A page the worker answers for has its files from the cache already.
    if (!window.caches || (navigator.serviceWorker && navigator.serviceWorker.controller)) return;
    caches.open(CACHE).then((cache) => cache.put(url, new Response(bytes, { headers: { "Content-Type": type } })))
      .catch(() => {});  // no room: the pages come first, and the site works online
  }
  async function download(name) {
    const url = assets[name];
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${name}: ${response.status}`);
    let bytes;
    if (response.body && response.body.getReader) {
      const reader = response.body.getReader();
      const parts = [];
      let length = 0;
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        parts.push(value);
        length += value.length;
        progress(value.length);
      }
      bytes = new Uint8Array(length);
      let at = 0;
      for (const part of parts) {
        bytes.set(part, at);
        at += part.length;
      }
    } else {
      bytes = new Uint8Array(await response.arrayBuffer());
      progress(bytes.length);
    }
    keep(url, bytes, response.headers.get("Content-Type") || "application/octet-stream");
    return bytes;
  }
  function cannotLoad(err) {
    console.error("pintaloo: the program did not load: " + err);
    message(texts.text("cannotLoad"));
  }

  // ---- the offline cache completed once the program runs and the music has come (sw.js)
  function completeOfflineCache() {
    if (!navigator.serviceWorker || !navigator.serviceWorker.ready) return;
    const font = new URL(assets["soundfont.sf2"], location.href).href;
    const musicArrived = () => performance.getEntriesByName(font).some((e) => e.responseEnd > 0);
    const started = Date.now();
    const ask = () => {
      // The SoundFont is the music's; a worker fetching it at the same time would fetch it twice.
      if (!musicArrived() && Date.now() - started < 120000) return setTimeout(ask, 500);
      navigator.serviceWorker.ready.then((registration) => {
        if (registration.active) registration.active.postMessage("complete");
      }).catch(() => {});
      return undefined;
    };
    ask();
  }

  // ---- the program
  function start() {
    const script = download("pintaloo.js");
    const data = download("pintaloo.data");
    const wasm = download("pintaloo.wasm");
    window.Module = {
      canvas: view,
      pintaloo: host,
      locateFile: (path) => assets[path] || path,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      // The page has the files already.
      instantiateWasm(imports, receive) {
        wasm.then((bytes) => WebAssembly.instantiate(bytes, imports))
          .then((made) => receive(made.instance, made.module), cannotLoad);
        return {};
      },
      getPreloadedPackage: () => preloaded.buffer,
      preRun: [() => {
        const FS = Module.FS;
        FS.mkdir(WORK);
        FS.mount(Module.IDBFS, {}, WORK);
        Module.addRunDependency("pintaloo-working-folder");
        store.load((err) => {
          if (err) console.error("pintaloo: the stored pages could not be read: " + err);
          Module.removeRunDependency("pintaloo-working-folder");
        });
      }],
      onRuntimeInitialized: () => {
        // A page's save waits for the store (platform/files/web/web_store.cpp); anything else the program
        // writes in place, such as its printer setting, is stored within a few seconds.
        setInterval(syncOut, 3000);
      },
    };
    let preloaded = null;
    Promise.all([script, data]).then(([code, bytes]) => {
      preloaded = bytes;
      const element = document.createElement("script");
      element.textContent = new TextDecoder().decode(code);
      document.body.appendChild(element);
    }).catch(cannotLoad);
    wasm.catch(cannotLoad);
  }

  window.addEventListener("resize", layout);
  layout();
  if ("serviceWorker" in navigator && location.protocol !== "file:")
    navigator.serviceWorker.register("sw.js").catch((err) => console.warn("pintaloo: works online only: " + err));

  // One tab at a time: two would write over each other's pages.
  if (navigator.locks && navigator.locks.request) {
    navigator.locks.request("pintaloo", { ifAvailable: true }, (lock) => {
      if (!lock) {
        message(texts.text("alreadyOpen"));
        return undefined;
      }
      start();
      return new Promise(() => {});  // held while the tab is open
    });
  } else {
    start();
  }
})();
