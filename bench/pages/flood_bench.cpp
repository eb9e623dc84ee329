// The fill's own work beside OpenCV's four-connected flood fill, on the same pages.
#include <benchmark/benchmark.h>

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

void BM_FillFullPage(benchmark::State& state) {
    LoadPages& pages = QuietPages(GreyPage());
    int run = 0;
    for (auto _ : state) {
        pages.FillPicDib(nullptr, kSeedX, kSeedY, kColours[run++ & 1]);
        benchmark::DoNotOptimize(pages.m_lpDib[0]);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FillFullPage)->Unit(benchmark::kMillisecond);

void BM_OpenCvFloodFillFullPage(benchmark::State& state) {
    std::vector<BYTE> pixels = GreyPage();
    cv::Mat page(kHeight, kWidth, CV_8UC1, pixels.data());
    int run = 0;
    for (auto _ : state) {
        cv::floodFill(page, cv::Point(kSeedX, kHeight - 1 - kSeedY), cv::Scalar(kColours[run++ & 1]), nullptr,
                      cv::Scalar(0), cv::Scalar(0), 4);
        benchmark::DoNotOptimize(pixels[0]);
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_OpenCvFloodFillFullPage)->Unit(benchmark::kMillisecond);

// Every small square of the grid page filled once per run.
void BM_FillManySmallShapes(benchmark::State& state) {
    LoadPages& pages = QuietPages(GridPage());
    int run = 0;
    for (auto _ : state) {
        const BYTE colour = kColours[run++ & 1];
        for (int y = 1; y < kHeight; y += kCell)
            for (int x = 1; x < kWidth; x += kCell) pages.FillPicDib(nullptr, x, y, colour);
        benchmark::DoNotOptimize(pages.m_lpDib[0]);
    }
}
BENCHMARK(BM_FillManySmallShapes)->Unit(benchmark::kMillisecond);

void BM_OpenCvFloodFillManySmallShapes(benchmark::State& state) {
    std::vector<BYTE> pixels = GridPage();
    cv::Mat page(kHeight, kWidth, CV_8UC1, pixels.data());
    int run = 0;
    for (auto _ : state) {
        const cv::Scalar colour(kColours[run++ & 1]);
        for (int y = 1; y < kHeight; y += kCell)
            for (int x = 1; x < kWidth; x += kCell)
                cv::floodFill(page, cv::Point(x, kHeight - 1 - y), colour, nullptr, cv::Scalar(0), cv::Scalar(0), 4);
        benchmark::DoNotOptimize(pixels[0]);
    }
}
BENCHMARK(BM_OpenCvFloodFillManySmallShapes)->Unit(benchmark::kMillisecond);

void BM_ClearWipeFullPage(benchmark::State& state) {
    LoadPages& pages = QuietPages(GridPage());
    for (auto _ : state) {
        pages.ClearPicDib(nullptr);
        benchmark::DoNotOptimize(pages.m_lpDib[0]);
    }
}
BENCHMARK(BM_ClearWipeFullPage)->Unit(benchmark::kMillisecond);

}  // namespace
