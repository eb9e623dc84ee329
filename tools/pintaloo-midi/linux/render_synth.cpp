// Rendering through the built-in synthesizer (FluidSynth with a General MIDI SoundFont), in virtual
// time: a millisecond of the sequencer, then a millisecond of samples.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "music/midi_sequencer.h"
#include "platform/language.h"
#include "platform/midi/linux/public.h"
#include "platform/null/quiet_host.h"
#include "platform/null/virtual_timer.h"
#include "tools/pintaloo-midi/song_check.h"
#include "tools/pintaloo-midi/song_render.h"
#include "tools/pintaloo-midi/wave_writer.h"

// Check has to come before SetHost here, because its trial run sets a host of its own and leaves
// none behind. A song that restarts often is still rendered; Check has already printed the
// warning.
int Render(const char* path, const char* out, long seconds) {
    switch (Check(path, true).verdict) {
    case Verdict::Refused: return 1;
    case Verdict::EndsAtOnce:
        // Nothing to hear.
        std::fprintf(stderr, Tr("pintaloo-midi: %s not written\n"), out);
        return 1;
    case Verdict::RestartsOften:
    case Verdict::Plays: break;
    }
    platform::headless::QuietHost host;
    platform::SetHost(&host);
    platform::headless::VirtualTimer timer;
    platform::midi::SynthOptions options;
    options.latencyUs = 0;
    // The synthesizer's clock is the virtual timer in microseconds, so tick 250 reads as 250000
    // however fast the loop really runs.
    options.clockUs = [&] { return static_cast<std::int64_t>(timer.Ticks()) * 1000; };
    platform::midi::BuiltInSynth synth(options);
    if (!synth.Load()) {
        std::fprintf(stderr, Tr("pintaloo-midi: no General MIDI SoundFont (%s)\n"), platform::midi::BuiltInSynth::FindSoundFont().c_str());
        return 1;
    }
    // The backend gets a pointer to a local object, so it is taken back below before synth goes
    // out of scope.
    platform::midi::TheSystemBackend().UseSynth(&synth);
    std::vector<std::int16_t> samples;
    const long totalMs = seconds * 1000;
    // 90 values a millisecond is enough for stereo up to 45000 Hz; at a higher rate the vector
    // just grows.
    samples.reserve(static_cast<std::size_t>(totalMs) * 90);
    {
        // The inner scope ends the sequencer while the synthesizer, timer and host it plays
        // through still exist.
        MidiSequencer sequencer;
        sequencer.Output = sequencer.OpenMidiOut(0);
        sequencer.StartSong(path);
        std::vector<std::int16_t> block;
        for (long ms = 0; ms < totalMs; ++ms) {
            timer.Step();
            // Both bounds are computed from the start of the song, so rounding does not add up. At
            // 44100 Hz millisecond 0 gets frames 0 to 44 and millisecond 9 gets 396 to 441, 45
            // frames, which makes exactly 441 in ten.
            const long from = ms * options.sampleRate / 1000, to = (ms + 1) * options.sampleRate / 1000;
            block.assign(static_cast<std::size_t>(to - from) * 2, 0);
            synth.MixInto(block.data(), static_cast<int>(to - from));
            samples.insert(samples.end(), block.begin(), block.end());
        }
        sequencer.CloseMidiOut();
    }
    platform::midi::TheSystemBackend().UseSynth(nullptr);
    platform::SetHost(nullptr);
    int peak = 0;
    // The peak can reach 32768, from a sample of -32768, and that is 0 dBFS.
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    if (!WriteWave(out, samples, options.sampleRate)) {
        std::fprintf(stderr, Tr("pintaloo-midi: cannot write %s\n"), out);
        return 1;
    }
    // A peak of 16384 prints as -6.0 dBFS. Silence is handled apart because zero has no logarithm.
    std::printf("%s: %ld s, peak %.1f dBFS\n", out, seconds, peak ? 20 * std::log10(peak / 32768.0) : -INFINITY);
    return 0;
}

