// The music's synthesizer in the audio thread: FluidSynth (js-synthesizer, loaded into this scope
// before this file) renders the program's MIDI messages, each at the audio frame it is due, so the
// onsets keep the spacing the sequencer gave them however the messages were batched on the way.
"use strict";

const scope = typeof globalThis !== "undefined" ? globalThis : AudioWorkletGlobalScope;
const JSSynth = scope.JSSynth;
const LEVEL_FRAMES = 4096;
const wasmReady = JSSynth.Synthesizer.waitForWasmInitialized();  // how often the output's peak is reported (under a tenth of a second)

class PintalooSynth extends AudioWorkletProcessor {
  constructor() {
    super();
    this.synth = null;
    this.ready = false;
    this.events = [];  // {frame, message} in the order due
    this.peak = 0;
    this.late = 0;
    this.framesSinceLevel = 0;
    this.port.onmessage = (e) => this.receive(e.data);
    this.started = wasmReady.then(() => {
      this.synth = new JSSynth.Synthesizer();
      // As the desktop synthesizer renders: gain 0.5 (the song's peaks near -12 dBFS, so the effects
      // stand over it), no chorus unit, linear interpolation.
      this.synth.init(sampleRate, { initialGain: 0.5, chorusActive: false, polyphony: 128 });
      this.synth.setInterpolation(1);
      this.port.postMessage({ type: "started" });
    });
  }

  receive(data) {
    if (data.type === "soundfont") {
      const load = () => this.synth.loadSFont(data.bytes).then(() => {
        this.ready = true;
        this.port.postMessage({ type: "ready" });
      }, (err) => this.port.postMessage({ type: "error", text: String(err) }));
      this.started.then(load);
    } else if (data.type === "midi") {
      // A message that comes after its frame plays at once, a little late: counted for the figures.
      if (data.frame < currentFrame) ++this.late;
      // Kept in due order; messages due at the same frame keep their order of arrival.
      let i = this.events.length;
      while (i > 0 && this.events[i - 1].frame > data.frame) --i;
      this.events.splice(i, 0, { frame: data.frame, message: data.message });
    } else if (data.type === "reset") {
      this.events.length = 0;
      if (this.synth) {
        this.synth.midiAllSoundsOff();
        this.synth.midiSystemReset();
      }
    }
  }

  play(message) {
    const s = this.synth;
    const status = message & 0xff, a = (message >> 8) & 0x7f, b = (message >> 16) & 0x7f;
    const ch = status & 0x0f;
    switch (status & 0xf0) {
      case 0x80: s.midiNoteOff(ch, a); break;
      case 0x90: if (b) s.midiNoteOn(ch, a, b); else s.midiNoteOff(ch, a); break;
      case 0xa0: s.midiKeyPressure(ch, a, b); break;
      case 0xb0: s.midiControl(ch, a, b); break;
      case 0xc0: s.midiProgramChange(ch, a); break;
      case 0xd0: s.midiChannelPressure(ch, a); break;
      case 0xe0: s.midiPitchBend(ch, a | (b << 7)); break;
      default: break;  // system messages carry nothing the song uses
    }
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const frames = out[0].length;
    if (this.ready) {
      // Each stretch up to the next message's frame, then the message.
      let at = 0;
      const start = currentFrame;
      while (at < frames) {
        while (this.events.length && this.events[0].frame <= start + at) this.play(this.events.shift().message);
        const next = this.events.length ? Math.min(frames, Math.max(at + 1, this.events[0].frame - start)) : frames;
        this.synth.render(out.map((channel) => channel.subarray(at, next)));
        at = next;
      }
    } else {
      this.events.length = 0;  // nothing sounds before the SoundFont is in
    }
    for (const channel of out) for (let i = 0; i < frames; ++i) {
      const v = Math.abs(channel[i]);
      if (v > this.peak) this.peak = v;
    }
    this.framesSinceLevel += frames;
    if (this.framesSinceLevel >= LEVEL_FRAMES) {
      this.port.postMessage({ type: "level", peak: this.peak, frame: currentFrame, late: this.late });
      this.peak = 0;
      this.framesSinceLevel = 0;
    }
    return true;
  }
}

registerProcessor("pintaloo-synth", PintalooSynth);
