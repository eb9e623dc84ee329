// Presenting one 1024 x 768 frame through the SDL host: the GPU renderer against SDL's software
// renderer, so the host's choice at start-up can be checked on a given machine.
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
        if (host->Open()) host->ShowWindow(true, false);
    }
    return host;
}

void Present(benchmark::State& state, bool software) {
    platform::sdl::SdlHost* host = HostFor(software);
    if (host->DisplayFailed()) {
        state.SkipWithError(host->DisplayError().c_str());
        return;
    }
    std::vector<std::uint32_t> frame(1024 * 768);
    std::uint32_t shade = 0;
    for (auto _ : state) {
        ++shade;
        frame[(shade * 977) % frame.size()] = shade;
        host->Present(frame.data());
    }
}

void BM_PresentGpuRenderer(benchmark::State& state) { Present(state, false); }
void BM_PresentSoftwareRenderer(benchmark::State& state) { Present(state, true); }
BENCHMARK(BM_PresentGpuRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentSoftwareRenderer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
