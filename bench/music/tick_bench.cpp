// One MidiTimerProc tick on a 16-track song, with the messages going into the synthesizer's ring.
// Target: under 5 us.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
