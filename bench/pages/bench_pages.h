// Pages for the benchmarks, made in memory as a load would leave them.
#pragma once
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "tests/pages/install_page.h"

namespace bench_pages {

constexpr int kWidth = LoadPages::kPageWidth;
constexpr int kHeight = LoadPages::kPageHeight;
constexpr int kCell = 8;  // the small shapes: 7 x 7 squares inside a 1-pixel outline grid

// Bottom-up rows, as the page buffer holds them.
inline std::vector<BYTE> GreyPage() { return std::vector<BYTE>(kWidth * kHeight, kUnfilledIndex); }

inline std::vector<BYTE> GridPage() {
    std::vector<BYTE> pixels = GreyPage();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (x % kCell == 0 || y % kCell == 0) pixels[(kHeight - 1 - y) * kWidth + x] = kOutlineIndex;
    return pixels;
}

// A fresh temporary folder for the files a benchmark writes, removed with its contents.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pintaloo-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline void Install(LoadPages& pages, const std::vector<BYTE>& pixels) { InstallPage(pages, kWidth, kHeight, pixels); }

}  // namespace bench_pages
