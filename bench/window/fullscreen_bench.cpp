// The full-screen request after the first frame, on whatever X display it runs on (fullscreen.sh runs
// it on a bare Xvfb and under a window manager): the host's request against SDL's own
// SDL_SetWindowFullscreen on a window of its own, which the host made before it looked for a window
// manager. What each iteration times is the window thread's wait.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_host.h"

namespace {

platform::sdl::SdlHost* Host() {
    static platform::sdl::SdlHost* host = nullptr;
    if (!host) {
        setenv("PINTALOO_RENDERER", "software", 1);
        host = new platform::sdl::SdlHost;
        if (host->Open()) {
            host->SetFullScreen(true);  // as the program does: covering the display before it shows
            host->ShowWindow(true, false);
            std::vector<std::uint32_t> frame(1024 * 768);
            host->Present(frame.data());
            host->PumpEvents();
        }
    }
    return host;
}

void BM_HostFullScreenRequest(benchmark::State& state) {
    platform::sdl::SdlHost* host = Host();
    if (host->DisplayFailed()) return state.SkipWithError(host->DisplayError().c_str());
    for (auto _ : state) {
        state.PauseTiming();
        host->SetFullScreen(false);
        host->PumpEvents();
        state.ResumeTiming();
        host->SetFullScreen(true);
    }
}

void BM_SdlFullScreenRequest(benchmark::State& state) {
    static SDL_Window* window = nullptr;
    if (!Host() || Host()->DisplayFailed()) return state.SkipWithError("no display");
    if (!window) window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_SHOWN);
    if (!window) return state.SkipWithError(SDL_GetError());
    for (auto _ : state) {
        state.PauseTiming();
        SDL_SetWindowFullscreen(window, 0);
        SDL_PumpEvents();
        state.ResumeTiming();
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

BENCHMARK(BM_HostFullScreenRequest)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SdlFullScreenRequest)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
