// The music as heard: the real sequencer on the timer thread, the built-in synthesizer rendered by
// an audio-device stand-in that asks for 512 frames every 11.6 ms, a little late at random like a
// real audio callback. Note onsets in the output are compared with the ideal song time, after the
// constant latency of the buffer is taken off. Targets: median error under 1 ms, worst under 3 ms;
// the timer thread under 2% of a core; the synthesizer with its SoundFont well under 100 MB.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "bench/music/bench_songs.h"
#include "music/midi_sequencer.h"
#include "platform/null/quiet_host.h"
#include "platform/midi/posix/builtin_synth.h"
#include "platform/midi/linux/system_midi.h"
#include "platform/timer/posix/thread_timer.h"

namespace {

constexpr int kRate = 44100;
constexpr int kBufferFrames = 512;
constexpr int kFluidBlock = 64;  // FluidSynth starts a note at the next block of its output

double CpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + ts.tv_nsec / 1e9;
}

double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

// Median and worst distance from the median: the constant latency drops out.
void ReportErrors(benchmark::State& state, std::vector<double> errorsMs) {
    std::vector<double> sorted = errorsMs;
    std::sort(sorted.begin(), sorted.end());
    const double latency = sorted[sorted.size() / 2];
    std::vector<double> dev;
    for (double e : errorsMs) dev.push_back(std::fabs(e - latency));
    // Which note is worst says where the error comes from (the first notes: the start).
    state.counters["worst_note"] = double(std::max_element(dev.begin(), dev.end()) - dev.begin());
    if (std::getenv("PINTALOO_BENCH_ERRORS"))
        for (std::size_t i = 0; i < dev.size(); ++i) std::fprintf(stderr, "note %zu: %+.2f ms\n", i, errorsMs[i] - latency);
    std::sort(dev.begin(), dev.end());
    state.counters["offset_ms"] = latency;
    state.counters["median_error_ms"] = dev[dev.size() / 2];
    state.counters["worst_error_ms"] = dev.back();
    state.counters["notes"] = double(errorsMs.size());
}

void BM_NoteOnsetsAsHeard(benchmark::State& state) {
    if (platform::midi::BuiltInSynth::FindSoundFont().empty()) {
        state.SkipWithError("no General MIDI SoundFont");
        return;
    }
    const std::string path = "/tmp/pintaloo-bench-timing-" + std::to_string(getpid()) + ".mid";
    const std::vector<std::uint32_t> ticks = bench_music::WriteSong(path, 1, 160, 10);
    platform::midi::BuiltInSynth synth;
    synth.Load();
    std::vector<std::int64_t> onsets;
    onsets.reserve(4096);
    synth.RecordOnsets(&onsets);
    platform::midi::TheSystemBackend().UseSynth(&synth);
    for (auto _ : state) {
        std::atomic<bool> stop{false};
        double renderCpu = 0;
        std::thread audio([&] {
            std::mt19937 random(7);
            std::uniform_int_distribution<int> lateUs(0, 3000);
            std::vector<std::int16_t> buffer(kBufferFrames * 2);
            const std::int64_t start = bench_music::NowUs();
            const double cpu0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
            for (std::int64_t n = 0; !stop; ++n) {
                const std::int64_t due = start + n * kBufferFrames * 1'000'000 / kRate + lateUs(random);
                std::this_thread::sleep_for(std::chrono::microseconds(std::max<std::int64_t>(0, due - bench_music::NowUs())));
                synth.MixInto(buffer.data(), kBufferFrames);
            }
            renderCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        MidiSequencer sequencer;
        sequencer.Output = sequencer.OpenMidiOut(0);
        onsets.clear();
        const double wall0 = bench_music::NowUs() / 1e6;
        sequencer.StartSong(path.c_str());
        const double songSeconds = ticks.back() * 500000.0 / 96 / 1e6 + 0.5;
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(songSeconds * 1000)));
        sequencer.CloseMidiOut();
        stop = true;
        audio.join();
        state.counters["render_cpu_percent"] = 100 * renderCpu / (bench_music::NowUs() / 1e6 - wall0);
    }
    platform::midi::TheSystemBackend().UseSynth(nullptr);
    std::remove(path.c_str());
    if (onsets.size() < ticks.size()) {
        state.SkipWithError("notes went missing");
        return;
    }
    std::vector<double> errors;
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const std::int64_t heard = (onsets[i] + kFluidBlock - 1) / kFluidBlock * kFluidBlock;
        errors.push_back(heard * 1000.0 / kRate - ticks[i] * 500000.0 / 96 / 1000.0);
    }
    ReportErrors(state, errors);
}
BENCHMARK(BM_NoteOnsetsAsHeard)->Iterations(1)->Unit(benchmark::kSecond);

void Count(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* times = reinterpret_cast<std::vector<std::int64_t>*>(user);
    if (times->size() < times->capacity()) times->push_back(bench_music::NowUs());
}

// The timer thread's schedule: how late each tick comes against the absolute 1 ms grid, with ticks
// held punctual (an ALSA port open) or let run in batches (the built-in synthesizer).
void BM_TimerSchedule(benchmark::State& state) {
    const bool punctual = state.range(0) != 0;
    if (punctual) platform::midi::HoldPunctualTicks(true);
    platform::midi::ThreadTimer timer;
    std::vector<std::int64_t> times;
    times.reserve(3000);
    for (auto _ : state) {
        const std::int64_t start = bench_music::NowUs();
        UINT id = timer.SetEvent(1, Count, reinterpret_cast<DWORD_PTR>(&times), TIME_PERIODIC);
        std::this_thread::sleep_for(std::chrono::milliseconds(3100));
        timer.KillEvent(id);
        std::vector<double> late;
        for (std::size_t k = 0; k < times.size(); ++k) late.push_back((times[k] - start - 1000.0 * (k + 1)) / 1000.0);
        state.counters["ticks"] = double(times.size());
        state.counters["last_tick_late_ms"] = late.back();
        std::sort(late.begin(), late.end());
        state.counters["median_late_ms"] = late[late.size() / 2];
        state.counters["worst_late_ms"] = late.back();
    }
    if (punctual) platform::midi::HoldPunctualTicks(false);
}
BENCHMARK(BM_TimerSchedule)->ArgName("punctual")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// CPU of the timer thread while a dense 16-track song plays (the messages go into a ring).
void BM_TimerThreadCpuWhilePlaying(benchmark::State& state) {
    const std::string path = "/tmp/pintaloo-bench-cpu-" + std::to_string(getpid()) + ".mid";
    bench_music::WriteSong(path, 16, 2000, 6);
    bench_music::RingBackend backend;
    for (auto _ : state) {
        MidiSequencer sequencer;
        sequencer.Output = sequencer.OpenMidiOut(0);
        const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double wall0 = bench_music::NowUs() / 1e6;
        sequencer.StartSong(path.c_str());
        std::this_thread::sleep_for(std::chrono::seconds(5));
        sequencer.CloseMidiOut();
        state.counters["timer_cpu_percent"] =
            100 * (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0) / (bench_music::NowUs() / 1e6 - wall0);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_TimerThreadCpuWhilePlaying)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SynthesizerResidentMemory(benchmark::State& state) {
    for (auto _ : state) {
        const double before = ResidentMb();
        platform::midi::BuiltInSynth synth;
        if (!synth.Load()) {
            state.SkipWithError("no General MIDI SoundFont");
            return;
        }
        std::vector<std::int16_t> buffer(kBufferFrames * 2);
        for (int key = 30; key < 100; ++key) synth.Post(0x600090 | DWORD(key) << 8);
        for (int i = 0; i < 50; ++i) synth.MixInto(buffer.data(), kBufferFrames);
        state.counters["synth_mb"] = ResidentMb() - before;
        state.counters["process_mb"] = ResidentMb();
    }
}
BENCHMARK(BM_SynthesizerResidentMemory)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
