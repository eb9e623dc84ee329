// The fill's own work beside OpenCV's four-connected flood fill, on the same pages.
#include <benchmark/benchmark.h>

#include <chrono>
#include <opencv2/imgproc.hpp>

#include "bench/pages/bench_pages.h"

namespace {

using namespace bench_pages;

constexpr int kSeedX = 422;
constexpr int kSeedY = 294;
constexpr BYTE kColours[2] = {30, 31};  // alternated, so every run has the whole area to fill

LoadPages& QuietPages(const std::vector<BYTE>& pixels) {
    static LoadPages pages;
    FloodOptions quiet;
    quiet.frames = false;
    quiet.messages = false;
    quiet.sounds = false;
    pages.SetFloodOptions(quiet);
    Install(pages, pixels);
    return pages;
}

void OpenCvFill(cv::Mat& page, int x, int y, BYTE colour) {
    cv::floodFill(page, cv::Point(x, kHeight - 1 - y), cv::Scalar(colour), nullptr, cv::Scalar(0), cv::Scalar(0), 4);
}

void FillFromCentre(LoadPages& pages, BYTE colour) { pages.FillPicDib(nullptr, kSeedX, kSeedY, colour); }
void OpenCvFromCentre(cv::Mat& page, BYTE colour) { OpenCvFill(page, kSeedX, kSeedY, colour); }

// Every small square of the grid page filled once per run.
void FillEverySquare(LoadPages& pages, BYTE colour) {
    for (int y = 1; y < kHeight; y += kCell)
        for (int x = 1; x < kWidth; x += kCell) pages.FillPicDib(nullptr, x, y, colour);
}
void OpenCvEverySquare(cv::Mat& page, BYTE colour) {
    for (int y = 1; y < kHeight; y += kCell)
        for (int x = 1; x < kWidth; x += kCell) OpenCvFill(page, x, y, colour);
}

// The same squares, each filled through a view of its own cell and outline: what OpenCV costs
// without its set-up for the whole image on every call (it allocates and clears a mask of the
// image's size each time), the part of the comparison above that says little about the fill itself.
void OpenCvEverySquareInItsCell(cv::Mat& page, BYTE colour) {
    for (int y = 1; y < kHeight; y += kCell)
        for (int x = 1; x < kWidth; x += kCell) {
            int row = kHeight - 1 - y;  // the view's rows run top-down, the page's bottom-up
            int top = std::max(row - kCell + 1, 0), bottom = std::min(row + 2, kHeight);
            cv::Rect cell(x - 1, top, std::min(kCell + 1, kWidth - x + 1), bottom - top);
            cv::Mat view = page(cell);
            cv::floodFill(view, cv::Point(x - cell.x, row - cell.y), cv::Scalar(colour), nullptr, cv::Scalar(0),
                          cv::Scalar(0), 4);
        }
}

using FillRun = void (*)(LoadPages&, BYTE);
using OpenCvRun = void (*)(cv::Mat&, BYTE);

void Fill(benchmark::State& state, const std::vector<BYTE>& page, FillRun fill) {
    LoadPages& pages = QuietPages(page);
    int run = 0;
    for (auto _ : state) {
        fill(pages, kColours[run++ & 1]);
        benchmark::DoNotOptimize(pages.m_lpDib[0]);
    }
}

void OpenCv(benchmark::State& state, const std::vector<BYTE>& page, OpenCvRun fill) {
    std::vector<BYTE> pixels = page;
    cv::Mat mat(kHeight, kWidth, CV_8UC1, pixels.data());
    int run = 0;
    for (auto _ : state) {
        fill(mat, kColours[run++ & 1]);
        benchmark::DoNotOptimize(pixels[0]);
    }
}

// Both fills on the same page in every iteration, so that a busy or throttled machine slows both
// alike: the counters give each one's time per run and the fill's time as a multiple of OpenCV's.
void Interleaved(benchmark::State& state, const std::vector<BYTE>& page, FillRun fill, OpenCvRun openCvFill) {
    using Clock = std::chrono::steady_clock;
    LoadPages& pages = QuietPages(page);
    std::vector<BYTE> pixels = page;
    cv::Mat mat(kHeight, kWidth, CV_8UC1, pixels.data());
    Clock::duration ours{};
    Clock::duration theirs{};
    int run = 0;
    for (auto _ : state) {
        const BYTE colour = kColours[run++ & 1];
        const Clock::time_point start = Clock::now();
        fill(pages, colour);
        const Clock::time_point middle = Clock::now();
        openCvFill(mat, colour);
        theirs += Clock::now() - middle;
        ours += middle - start;
        benchmark::DoNotOptimize(pages.m_lpDib[0]);
        benchmark::DoNotOptimize(pixels[0]);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["fill_ms"] = std::chrono::duration<double, std::milli>(ours).count() / iterations;
    state.counters["opencv_ms"] = std::chrono::duration<double, std::milli>(theirs).count() / iterations;
    state.counters["times_opencv"] = std::chrono::duration<double>(ours) / std::chrono::duration<double>(theirs);
}

void BM_FillFullPage(benchmark::State& state) {
    Fill(state, GreyPage(), &FillFromCentre);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillFullPage)->Unit(benchmark::kMillisecond);

void BM_OpenCvFloodFillFullPage(benchmark::State& state) {
    OpenCv(state, GreyPage(), &OpenCvFromCentre);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_OpenCvFloodFillFullPage)->Unit(benchmark::kMillisecond);

void BM_FillManySmallShapes(benchmark::State& state) { Fill(state, GridPage(), &FillEverySquare); }
BENCHMARK(BM_FillManySmallShapes)->Unit(benchmark::kMillisecond);

void BM_OpenCvFloodFillManySmallShapes(benchmark::State& state) { OpenCv(state, GridPage(), &OpenCvEverySquare); }
BENCHMARK(BM_OpenCvFloodFillManySmallShapes)->Unit(benchmark::kMillisecond);

void BM_FillBesideOpenCvFullPage(benchmark::State& state) {
    Interleaved(state, GreyPage(), &FillFromCentre, &OpenCvFromCentre);
}
BENCHMARK(BM_FillBesideOpenCvFullPage)->Unit(benchmark::kMillisecond);

void BM_FillBesideOpenCvManySmallShapes(benchmark::State& state) {
    Interleaved(state, GridPage(), &FillEverySquare, &OpenCvEverySquare);
}
BENCHMARK(BM_FillBesideOpenCvManySmallShapes)->Unit(benchmark::kMillisecond);

void BM_FillBesideOpenCvManySmallShapesInCellViews(benchmark::State& state) {
    std::vector<BYTE> whole = GridPage(), views = whole;
    cv::Mat wholeMat(kHeight, kWidth, CV_8UC1, whole.data()), viewsMat(kHeight, kWidth, CV_8UC1, views.data());
    OpenCvEverySquare(wholeMat, kColours[0]);
    OpenCvEverySquareInItsCell(viewsMat, kColours[0]);
    if (whole != views) return state.SkipWithError("the cell views fill another page than the whole image");
    Interleaved(state, GridPage(), &FillEverySquare, &OpenCvEverySquareInItsCell);
}
BENCHMARK(BM_FillBesideOpenCvManySmallShapesInCellViews)->Unit(benchmark::kMillisecond);

void BM_ClearWipeFullPage(benchmark::State& state) {
    LoadPages& pages = QuietPages(GridPage());
    for (auto _ : state) {
        pages.ClearPicDib(nullptr);
        benchmark::DoNotOptimize(pages.m_lpDib[0]);
    }
}
BENCHMARK(BM_ClearWipeFullPage)->Unit(benchmark::kMillisecond);

}  // namespace
