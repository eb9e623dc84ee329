// Presenting one 1024 x 768 frame through the SDL host: the GPU renderer against SDL's software
// renderer, so the host's choice at start-up can be checked on a given machine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_host.h"

namespace {

void Present(benchmark::State& state, bool software) {
    setenv("PINTALOO_RENDERER", software ? "software" : "gpu", 1);
    platform::sdl::SdlHost host;
    if (!host.Open()) {
        state.SkipWithError("no display");
        return;
    }
    host.ShowWindow(true, false);
    std::vector<std::uint32_t> frame(1024 * 768);
    std::uint32_t shade = 0;
    for (auto _ : state) {
        ++shade;
        frame[(shade * 977) % frame.size()] = shade;
        host.Present(frame.data());
    }
}

void BM_PresentGpuRenderer(benchmark::State& state) { Present(state, false); }
void BM_PresentSoftwareRenderer(benchmark::State& state) { Present(state, true); }
BENCHMARK(BM_PresentGpuRenderer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentSoftwareRenderer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
