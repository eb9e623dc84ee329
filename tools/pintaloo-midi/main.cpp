// pintaloo-midi: checks a song before a parent puts it in place of zirko20.mid, lists the messages
// the program's sequencer sends for it, or renders it through the built-in synthesizer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "music/midi_loader.h"
#include "music/midi_sequencer.h"
#include "platform/null/quiet_host.h"
#include "platform/null/recording_midi.h"
#include "platform/null/virtual_timer.h"
#include "platform/midi/posix/system_midi.h"
#include "tools/pintaloo-midi/wave_writer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: pintaloo-midi check FILE\n"
                 "       pintaloo-midi dump FILE TICKS\n"
                 "       pintaloo-midi render FILE OUT.wav SECONDS\n");
    return 2;
}

constexpr const char* kRestartsEveryTick =
    "warning: every track ends on its first tick, so the song restarts on every tick and no music plays";

enum class Verdict { Refused, Plays, RestartsEveryTick };

// Prints the loader's verdict, and a warning for a song that loads but never gets past its start.
Verdict Check(const char* path, bool quietWhenOk) {
    MidiSong song{};
    const char* problem = LoadMidiFile(path, &song);
    bool anyLength = false;
    if (!problem)
        for (int i = 0; i < song.trackCount; ++i) anyLength |= song.tracks[i].tickLength > 0;
    FreeMidiSong(&song);
    if (problem) {
        std::printf("%s\n", problem);
        return Verdict::Refused;
    }
    if (!quietWhenOk) std::printf("ok\n");
    if (!anyLength) {
        std::printf("%s\n", kRestartsEveryTick);
        return Verdict::RestartsEveryTick;
    }
    return Verdict::Plays;
}

bool Count(const char* text, long max, long* out) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > max) return false;
    *out = v;
    return true;
}

int Dump(const char* path, long ticks) {
    const Verdict verdict = Check(path, true);
    if (verdict == Verdict::Refused) return 1;
    // Every tick would only repeat the first one's messages: one tick shows them all.
    if (verdict == Verdict::RestartsEveryTick) ticks = std::min(ticks, 1L);
    platform::headless::QuietHost host;  // the sequencer's waits pass in virtual time
    platform::SetHost(&host);
    platform::headless::VirtualTimer timer;
    platform::headless::RecordingMidi device;
    device.tick = [&] { return timer.Ticks(); };
    device.onRecord = [](const platform::headless::MidiRecord& r) {
        if (r.kind != platform::headless::MidiRecord::Kind::Message) return;
        std::printf("%llu %u %u %u\n", static_cast<unsigned long long>(r.tick), r.message & 0xFF,
                    (r.message >> 8) & 0xFF, (r.message >> 16) & 0xFF);
    };
    timer.onSetDuringTick = [&] { std::printf("restart at tick %llu\n", static_cast<unsigned long long>(timer.Ticks())); };
    {
        MidiSequencer sequencer;
        sequencer.Output = sequencer.OpenMidiOut(0);
        sequencer.StartSong(path);
        timer.Step(static_cast<int>(ticks));
        sequencer.CloseMidiOut();
    }
    platform::SetHost(nullptr);
    return 0;
}

int Render(const char* path, const char* out, long seconds) {
    switch (Check(path, true)) {
    case Verdict::Refused: return 1;
    case Verdict::RestartsEveryTick:
        // Nothing to hear, and a restart every millisecond would make it very slow to write.
        std::fprintf(stderr, "pintaloo-midi: %s not written\n", out);
        return 1;
    case Verdict::Plays: break;
    }
    platform::headless::QuietHost host;
    platform::SetHost(&host);
    platform::headless::VirtualTimer timer;
    platform::midi::SynthOptions options;
    options.latencyUs = 0;
    options.clockUs = [&] { return static_cast<std::int64_t>(timer.Ticks()) * 1000; };
    platform::midi::BuiltInSynth synth(options);
    if (!synth.Load()) {
        std::fprintf(stderr, "pintaloo-midi: no General MIDI SoundFont (%s)\n", platform::midi::BuiltInSynth::FindSoundFont().c_str());
        return 1;
    }
    platform::midi::TheSystemBackend().UseSynth(&synth);
    std::vector<std::int16_t> samples;
    const long totalMs = seconds * 1000;
    samples.reserve(static_cast<std::size_t>(totalMs) * 90);
    {
        MidiSequencer sequencer;
        sequencer.Output = sequencer.OpenMidiOut(0);
        sequencer.StartSong(path);
        std::vector<std::int16_t> block;
        for (long ms = 0; ms < totalMs; ++ms) {
            timer.Step();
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
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    if (!WriteWave(out, samples, options.sampleRate)) {
        std::fprintf(stderr, "pintaloo-midi: cannot write %s\n", out);
        return 1;
    }
    std::printf("%s: %ld s, peak %.1f dBFS\n", out, seconds, peak ? 20 * std::log10(peak / 32768.0) : -INFINITY);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    long n = 0;
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2], false) == Verdict::Refused ? 1 : 0;
    if (argc == 4 && std::strcmp(argv[1], "dump") == 0 && Count(argv[3], 100'000'000, &n)) return Dump(argv[2], n);
    if (argc == 5 && std::strcmp(argv[1], "render") == 0 && Count(argv[4], 3600, &n)) return Render(argv[2], argv[3], n);
    return Usage();
}
