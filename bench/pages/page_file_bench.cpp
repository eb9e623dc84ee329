// Loading and saving a page on a warm file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/pages/bench_pages.h"

namespace {

using namespace bench_pages;

// The folder and grid page are made before the loop, so only SaveBMP is timed; every iteration
// saves to the same path, and just the first of a run finds no file there.
void BM_SavePage(benchmark::State& state) {
    BenchFolder folder;
    LoadPages pages;
    Install(pages, GridPage());
    const std::string path = folder.File("p0001.q20");
    for (auto _ : state)
        if (!pages.SaveBMP(path.c_str())) state.SkipWithError("save failed");
}
BENCHMARK(BM_SavePage)->Unit(benchmark::kMillisecond);

void BM_LoadEightBitPage(benchmark::State& state) {
    BenchFolder folder;
    LoadPages pages;
    Install(pages, GridPage());
    const std::string path = folder.File("p0001.q20");
    // Saved once, outside the timed loop, to give LoadCOL a file to read at the same path in each
    // iteration.
    pages.SaveBMP(path.c_str());
    for (auto _ : state)
        if (!pages.LoadCOL(path.c_str())) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadEightBitPage)->Unit(benchmark::kMillisecond);

}  // namespace
