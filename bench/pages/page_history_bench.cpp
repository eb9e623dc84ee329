// The page history: taking back and doing again a full-page fill and a Clear of a page of many
// areas, recording such a change, and writing the history file beside the page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/pages/bench_pages.h"
#include "pages/page_history_store.h"

namespace {

using namespace bench_pages;

constexpr std::size_t kPixels = static_cast<std::size_t>(kWidth) * kHeight;

// The grid page with every square in a colour of its own row and column: a Clear changes them all.
std::vector<BYTE> ColouredGridPage() {
    std::vector<BYTE> pixels = GridPage();
    for (std::size_t i = 0; i < kPixels; ++i) {
        if (pixels[i] == kOutlineIndex) continue;
        const std::size_t x = i % kWidth / kCell, y = i / kWidth / kCell;
        pixels[i] = static_cast<BYTE>(1 + (x * 7 + y * 13) % 224);
    }
    return pixels;
}

std::vector<BYTE> Cleared(std::vector<BYTE> pixels) {
    for (BYTE& p : pixels)
        if (p != kOutlineIndex) p = kUnfilledIndex;
    return pixels;
}

// One step back or forward each iteration: the page is the one before the change, then after it.
void StepBackAndForth(benchmark::State& state, const std::vector<BYTE>& before, const std::vector<BYTE>& after) {
    PageHistory history(kPixels);
    history.Record(ChangeKind::Fill, 0, before.data(), after.data());
    std::vector<BYTE> page = after;
    for (auto _ : state) {
        if (history.CanUndo()) history.Undo(page.data());
        else history.Redo(page.data());
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["step_bytes"] = static_cast<double>(history.FileBytes());
}

void BM_UndoFullPageFill(benchmark::State& state) {
    const std::vector<BYTE> grey = GreyPage();
    StepBackAndForth(state, grey, std::vector<BYTE>(kPixels, 87));
}
BENCHMARK(BM_UndoFullPageFill)->Unit(benchmark::kMicrosecond);

void BM_UndoClearOfManyColouredSquares(benchmark::State& state) {
    const std::vector<BYTE> coloured = ColouredGridPage();
    StepBackAndForth(state, coloured, Cleared(coloured));
}
BENCHMARK(BM_UndoClearOfManyColouredSquares)->Unit(benchmark::kMicrosecond);

void BM_RecordClearOfManyColouredSquares(benchmark::State& state) {
    const std::vector<BYTE> coloured = ColouredGridPage();
    const std::vector<BYTE> cleared = Cleared(coloured);
    PageHistory history(kPixels);
    for (auto _ : state) {
        history.Record(ChangeKind::Clear, 0, coloured.data(), cleared.data());
        state.PauseTiming();
        history.Reset(kPixels);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordClearOfManyColouredSquares)->Unit(benchmark::kMicrosecond);

// The history written as a page save writes it: arg 0 steps of a full-page fill each (a few hundred
// bytes), arg 1 Clears of many coloured squares up to the history's size bound.
void BM_WriteHistory(benchmark::State& state) {
    BenchFolder folder;
    const std::string page = folder.File("p0001.q20");
    PageHistory history(kPixels);
    const std::vector<BYTE> coloured = ColouredGridPage();
    const std::vector<BYTE> cleared = Cleared(coloured);
    const std::vector<BYTE> grey = GreyPage();
    const std::vector<BYTE> filled(kPixels, 87);
    for (int i = 0; i < 100; ++i) {
        if (state.range(0) == 0) history.Record(ChangeKind::Fill, i, i % 2 ? filled.data() : grey.data(), i % 2 ? grey.data() : filled.data());
        else history.Record(ChangeKind::Clear, i, i % 2 ? cleared.data() : coloured.data(), i % 2 ? coloured.data() : cleared.data());
    }
    for (auto _ : state)
        if (!SaveHistoryFor(page.c_str(), history, grey.data())) state.SkipWithError("write failed");
    state.counters["file_bytes"] = static_cast<double>(history.FileBytes());
    state.counters["steps"] = static_cast<double>(history.Steps());
}
BENCHMARK(BM_WriteHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
