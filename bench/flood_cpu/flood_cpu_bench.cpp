// How much of a core a fill's animation takes on the real clock: the frames, the message checks and
// the redraws, with the waits between frames. Target: under 15% over a fill of about 1.7 s.
#include <benchmark/benchmark.h>
#include <time.h>

#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "platform/null/quiet_host.h"
#include "platform/platform.h"
#include "tests/pages/install_page.h"

namespace {

constexpr int kWidth = LoadPages::kPageWidth;
constexpr int kHeight = LoadPages::kPageHeight;
// An outline column leaves an area of 464 x 588 = 272,832 points: 109 frames of 2501, 1.7 s.
constexpr int kOutlineX = 464;

std::uint64_t Micros(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u;
}

// The product's clock and sleep, and a present that copies the screen as a renderer would.
class RealTimeHost : public platform::headless::QuietHost {
public:
    std::uint64_t NowMicros() override { return Micros(CLOCK_MONOTONIC); }
    void SleepMicros(std::uint64_t us) override {
        timespec ts{static_cast<time_t>(us / 1000000u), static_cast<long>(us % 1000000u) * 1000L};
        while (nanosleep(&ts, &ts) != 0) {
        }
    }
    void Present(const std::uint32_t* pixels) override {
        std::copy(pixels, pixels + shown_.size(), shown_.begin());
        ++presents;
    }
    int presents = 0;

private:
    std::vector<std::uint32_t> shown_ = std::vector<std::uint32_t>(1024 * 768);
};

// A visible full-screen window for the fill to draw on, so every frame is drawn and presented.
HWND MakeWindow() {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof(cls);
    cls.lpfnWndProc = DefWindowProcA;
    cls.lpszClassName = "FloodCpuBench";
    RegisterClassExA(&cls);
    HWND window = CreateWindowExA(0, "FloodCpuBench", "", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
}

void BM_FillAnimationCpu(benchmark::State& state) {
    RealTimeHost host;
    platform::SetHost(&host);
    HWND window = MakeWindow();
    std::vector<BYTE> pixels(kWidth * kHeight, kUnfilledIndex);
    for (int y = 0; y < kHeight; ++y) pixels[y * kWidth + kOutlineX] = kOutlineIndex;
    LoadPages pages;
    FloodOptions options;
    options.sounds = false;
    pages.SetFloodOptions(options);
    double cpuShare = 0;
    double wallMs = 0;
    int colour = 30;
    for (auto _ : state) {
        InstallPage(pages, kWidth, kHeight, pixels);
        host.presents = 0;
        const std::uint64_t cpu0 = Micros(CLOCK_PROCESS_CPUTIME_ID);
        const std::uint64_t wall0 = Micros(CLOCK_MONOTONIC);
        pages.FillPicDib(window, 10, 10, colour++);
        const std::uint64_t wall = Micros(CLOCK_MONOTONIC) - wall0;
        const std::uint64_t cpu = Micros(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        cpuShare = double(cpu) / double(wall);
        wallMs = double(wall) / 1000.0;
    }
    state.counters["cpu_percent"] = cpuShare * 100.0;
    state.counters["fill_ms"] = wallMs;
    state.counters["presents"] = host.presents;
    DestroyWindow(window);
    platform::SetHost(nullptr);
}
BENCHMARK(BM_FillAnimationCpu)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
