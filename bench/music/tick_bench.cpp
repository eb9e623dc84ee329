// One MidiTimerProc tick on a 16-track song, with the messages going into the synthesizer's ring.
// Target: under 5 us.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/music/bench_songs.h"
#include "music/midi_sequencer.h"
#include "platform/null/quiet_host.h"
#include "platform/null/virtual_timer.h"

namespace {

void BM_MidiTimerProcTick16Tracks(benchmark::State& state) {
    const std::string path = "/tmp/pintaloo-bench-tick-" + std::to_string(getpid()) + ".mid";
    // 16 tracks, a note about every 6 song ticks each: one message every 2 ms per track at 0.192
    // song ticks per period, far denser than a real song; 40000 notes last 2.4 million periods.
    bench_music::WriteSong(path, 16, 40000, 6);
    platform::headless::QuietHost host;
    platform::SetHost(&host);
    bench_music::RingBackend backend;
    platform::headless::VirtualTimer timer;
    MidiSequencer sequencer;
    sequencer.Output = sequencer.OpenMidiOut(0);
    sequencer.StartSong(path.c_str());
    for (auto _ : state) timer.Step();
    state.counters["restarts"] = timer.TimersSet() - 1;
    sequencer.CloseMidiOut();
    platform::SetHost(nullptr);
    std::remove(path.c_str());
}
BENCHMARK(BM_MidiTimerProcTick16Tracks)->Iterations(1'000'000);

// Songs made to cost: a million notes at one instant (each tick sends at most 32 of them), and a
// file of a million notes whose tracks all end on their first tick (the player loads it again, once
// a second). The time per tick, against the 1 ms period, is the share of a core; target: a few
// percent at most (under 30 us a tick).
void BM_MidiTimerProcTickDegenerate(benchmark::State& state) {
    const std::string path = "/tmp/pintaloo-bench-degenerate-" + std::to_string(getpid()) + ".mid";
    std::vector<std::uint8_t> body;
    const bool endsAtOnce = state.range(0) == 1;
    if (endsAtOnce) body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    for (int i = 0; i < 1'000'000; ++i) body.insert(body.end(), {0x00, 0x90, 0x3C, 0x40});
    if (!endsAtOnce) body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    bench_music::PutChunk(file, "MTrk", body);
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
    }
    platform::headless::QuietHost host;
    platform::SetHost(&host);
    bench_music::RingBackend backend;
    platform::headless::VirtualTimer timer;
    MidiSequencer sequencer;
    sequencer.Output = sequencer.OpenMidiOut(0);
    sequencer.StartSong(path.c_str());
    for (auto _ : state) timer.Step();
    state.counters["restarts"] = timer.TimersSet() - 1;
    state.SetLabel(endsAtOnce ? "a million notes after an end of track" : "a million notes at once");
    sequencer.CloseMidiOut();
    platform::SetHost(nullptr);
    std::remove(path.c_str());
}
BENCHMARK(BM_MidiTimerProcTickDegenerate)->Arg(0)->Arg(1)->Iterations(5000);

}  // namespace

BENCHMARK_MAIN();
