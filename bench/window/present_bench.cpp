// Presenting the 1024 x 768 screen through the SDL host, full screen on whatever display it runs on
// (start Xvfb with -screen 0 3840x2160x24 to see a 4K screen): the GPU renderer against SDL's
// software renderer, each with the whole screen changing and with only the page area changing, as
// during a fill.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_host.h"

namespace {

// One host per renderer for the whole run: Google Benchmark calls a benchmark several times, and SDL
// does not always open its video again in a process that has closed it after loading GL.
platform::sdl::SdlHost* HostFor(bool software) {
    static platform::sdl::SdlHost* hosts[2] = {nullptr, nullptr};
    platform::sdl::SdlHost*& host = hosts[software ? 1 : 0];
    if (!host) {
        setenv("PINTALOO_RENDERER", software ? "software" : "gpu", 1);
        host = new platform::sdl::SdlHost;
        if (host->Open()) {
            host->ShowWindow(true, false);
            host->SetFullScreen(true);
            std::vector<std::uint32_t> frame(1024 * 768);
            host->Present(frame.data());
            host->WaitForEvents(0);  // the first idle moment, which makes the request
            host->PumpEvents();
        }
    }
    return host;
}

// The page as the colouring screen places it; a fill changes a band of it each frame.
constexpr int kPageX = 90, kPageY = 90, kPageW = 844, kPageH = 588;

void Present(benchmark::State& state, bool software, bool pageOnly) {
    platform::sdl::SdlHost* host = HostFor(software);
    if (host->DisplayFailed()) {
        state.SkipWithError(host->DisplayError().c_str());
        return;
    }
    std::vector<std::uint32_t> frame(1024 * 768);
    std::uint32_t shade = 0;
    for (auto _ : state) {
        ++shade;
        if (pageOnly) {
            int band = int(shade % kPageH);
            for (int y = band; y < std::min(band + 12, kPageH); ++y)
                for (int x = 0; x < kPageW; ++x) frame[(kPageY + y) * 1024 + kPageX + x] = shade * 0x010203u;
        } else {
            for (std::uint32_t& p : frame) p = shade * 0x010203u;
        }
        host->Present(frame.data());
    }
}

void BM_PresentGpuRenderer(benchmark::State& state) { Present(state, false, false); }
void BM_PresentSoftwareRenderer(benchmark::State& state) { Present(state, true, false); }
void BM_PresentSoftwareRendererFillBand(benchmark::State& state) { Present(state, true, true); }
BENCHMARK(BM_PresentGpuRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentSoftwareRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentSoftwareRendererFillBand)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
