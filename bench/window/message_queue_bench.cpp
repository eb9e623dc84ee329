// PeekMessage with nothing pending: the fill asks after every pixel, so this must cost a few
// nanoseconds, not a host event poll.
#include <benchmark/benchmark.h>

#include "platform/headless/headless_host.h"
#include "platform/platform.h"

namespace {

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcA(hwnd, msg, wParam, lParam); }

struct Setup {
    platform::headless::HeadlessHost host;
    HWND window = nullptr;
    Setup() {
        // The host goes in first, since the window calls below run on it.
        platform::SetHost(&host);
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof(cls);
        cls.lpfnWndProc = Proc;
        cls.lpszClassName = "BenchWindow";
        RegisterClassExA(&cls);
        window = CreateWindowExA(0, "BenchWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr, nullptr, nullptr);
        // The 50 ms timer keeps running during the benchmarks, so a peek can now and then find a
        // message. The loop after it empties the queue of what creating the window left there.
        SetTimer(window, 1, 50, nullptr);
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
};

// Built on the first call and then shared, so both benchmarks use one window and one queue.
Setup& Program() {
    static Setup setup;
    return setup;
}

void BM_PeekMessageNothingPending(benchmark::State& state) {
    // Called for its effect: the setup is done before the timed loop starts.
    Program();
    MSG m;
    for (auto _ : state) {
        BOOL got = PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
        // Handles the occasional message that does turn up, such as a timer tick.
        if (got) DispatchMessageA(&m);
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_PeekMessageNothingPending);

void BM_PostAndPeek(benchmark::State& state) {
    Setup& p = Program();
    MSG m;
    for (auto _ : state) {
        // Each post is matched by one peek, so the queue does not grow with the iterations.
        PostMessageA(p.window, WM_USER, 0, 0);
        benchmark::DoNotOptimize(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    }
}
BENCHMARK(BM_PostAndPeek);

}  // namespace

BENCHMARK_MAIN();
