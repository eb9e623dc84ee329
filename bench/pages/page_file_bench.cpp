// Loading and saving a page on a warm file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/pages/bench_pages.h"

namespace {

using namespace bench_pages;

// Times saving the grid page and loading it back, through one file in a fresh temporary folder.
// Each benchmark holds its own BenchFolder, whose destructor removes the folder and its contents
// when the run ends. The load benchmark saves the page once before its timed loop, so there is a
// file to read.
class BenchFolder {
public:
    BenchFolder() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "pintaloo-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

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
    pages.SaveBMP(path.c_str());
    for (auto _ : state)
        if (!pages.LoadCOL(path.c_str())) state.SkipWithError("load failed");
}
BENCHMARK(BM_LoadEightBitPage)->Unit(benchmark::kMillisecond);

}  // namespace
