// From the click's PlaySoundA to its first sample leaving the mixer, plus the time the device's own
// buffer holds that sample before the speaker: the target is under 30 ms. Without a sound card the
// program's device is SDL's dummy driver, which pulls buffers at the real rate.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/null/quiet_host.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sound.h"

namespace {

using Clock = std::chrono::steady_clock;

// Shared between the benchmark's thread and the mixer's callback, hence atomic. The benchmark sets
// `armed` just before it plays a click, and the callback clears it at the first loud buffer.
std::atomic<bool> armed{false};
std::atomic<std::int64_t> heardAtNanos{0};
std::atomic<int> silentBuffers{0};
std::atomic<int> bufferBytes{0};

std::int64_t NowNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// SDL_mixer calls this on the audio thread with each finished mix, so it must stay short. `len`
// counts bytes and the samples are read as 16-bit, hence `len / 2`. One nonzero sample makes a
// buffer loud. The exchange lets only the first loud buffer after arming take the time, so the
// rest of the click cannot move it.
void WatchMix(void*, Uint8* stream, int len) {
    bufferBytes = len;
    const auto* samples = reinterpret_cast<const std::int16_t*>(stream);
    const bool loud = std::any_of(samples, samples + len / 2, [](std::int16_t s) { return s != 0; });
    if (!loud) {
        ++silentBuffers;
    } else if (armed.exchange(false)) {
        heardAtNanos = NowNanos();
    }
}

class BenchHost : public platform::headless::QuietHost {
public:
    // The base is initialised before `owned_`, so `audio.get()` still sees the pointer before the
    // move empties it.
    explicit BenchHost(std::unique_ptr<platform::AudioOut> audio) : QuietHost(audio.get()), owned_(std::move(audio)) {}
    std::uint64_t NowMicros() override { return static_cast<std::uint64_t>(NowNanos() / 1000); }
    // Whole milliseconds only, rounded down: 1500 us sleeps 1 ms, and 999 us becomes a delay of 0.
    void SleepMicros(std::uint64_t us) override { SDL_Delay(static_cast<Uint32>(us / 1000)); }

private:
    std::unique_ptr<platform::AudioOut> owned_;
};

// Low byte first, as WAV wants: 22050 is 0x5622, so with 4 bytes it goes out as 22 56 00 00.
void Put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

// A click like sound 38: 105 ms of 16-bit mono at 22050 Hz, loud from its first sample.
std::vector<std::uint8_t> ClickWave() {
    constexpr std::uint32_t kFrames = 2315;
    std::vector<std::uint8_t> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte head: 36 + 4630 = 4666 for a file of 4674 bytes.
    Put(out, 36 + kFrames * 2, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, 22050, 4);
    Put(out, 44100, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, kFrames * 2, 4);
    for (std::uint32_t i = 0; i < kFrames; ++i) {
        // A square wave between +16384 and -16384 that flips every 25 frames, so 441 Hz. Frame 0
        // is already at full height, so no quiet lead-in adds to the measured delay.
        Put(out, (i / 25) % 2 ? 0xC000 : 0x4000, 2);
    }
    return out;
}

void WaitForSilence() {
    // Waits for two more silent buffers than were counted on entry, for example from 7 to 9,
    // because the first may have been mixed before the caller stopped the sound. The count moves
    // only while WatchMix is installed.
    const int seen = silentBuffers;
    while (silentBuffers < seen + 2) {
        SDL_Delay(1);
    }
}

void BM_ColourClickToFirstSample(benchmark::State& state) {
    const std::vector<std::uint8_t> click = ClickWave();
    const auto sound = reinterpret_cast<LPCSTR>(click.data());
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // Besides the quiet, this guarantees that the callback has run and set `bufferBytes`, which
    // the next step divides.
    WaitForSilence();
    // The mixer hands the device one buffer per call: its frames, at the device rate.
    const int frames = bufferBytes / (channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    // For example, 2048 bytes of 16-bit stereo are 512 frames, about 11.6 ms at 44100 Hz.
    const double bufferSeconds = static_cast<double>(frames) / rate;
    double worst = 0;
    double mixerTotal = 0;
    for (auto _ : state) {
        // Stops the previous click and lets it drain before arming; otherwise its tail would be
        // taken for the new one.
        PlaySoundA(nullptr, nullptr, 0);
        WaitForSilence();
        armed = true;
        const std::int64_t start = NowNanos();
        PlaySoundA(sound, nullptr, SND_ASYNC | SND_MEMORY);
        while (armed) {
            SDL_Delay(0);
        }
        const double mixer = static_cast<double>(heardAtNanos - start) * 1e-9;
        mixerTotal += mixer;
        worst = std::max(worst, mixer + bufferSeconds);
        // The device buffer's time is added by calculation, not measured, so the benchmark needs
        // UseManualTime to report this sum.
        state.SetIterationTime(mixer + bufferSeconds);
    }
    state.counters["mixer_ms"] = mixerTotal * 1000 / static_cast<double>(state.iterations());
    state.counters["device_buffer_ms"] = bufferSeconds * 1000;
    state.counters["buffer_frames"] = frames;
    state.counters["worst_total_ms"] = worst * 1000;
}
BENCHMARK(BM_ColourClickToFirstSample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<platform::AudioOut> audio = CreateSdlAudio();
    if (!audio) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = CreateSdlAudio();
    }
    if (!audio) {
        std::fprintf(stderr, "no audio device, not even SDL's dummy driver\n");
        return 1;
    }
    std::fprintf(stderr, "audio driver: %s\n", SDL_GetCurrentAudioDriver());
    BenchHost host(std::move(audio));
    platform::SetHost(&host);
    // Needs the mixer already open, and must come before the benchmarks run, since they wait on
    // what the callback counts.
    Mix_SetPostMix(WatchMix, nullptr);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The hook and the host pointer are withdrawn while `host`, which owns the audio, is still
    // alive.
    Mix_SetPostMix(nullptr, nullptr);
    platform::SetHost(nullptr);
    return 0;
}
