// Any bytes as a page file: the reader must refuse or load them without reading outside the file
// or its buffers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "pages/load_pages.h"
#include "tests/fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch("-page.q20");
    const std::string& path = scratch.Path();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) return 0;
    static LoadPages pages;
    pages.InitPalette();
    // An odd last byte lets a small page through the size check, so the pixel paths are reached
    // with inputs of a few hundred bytes.
    LONG width = LoadPages::kPageWidth;
    LONG height = LoadPages::kPageHeight;
    if (size >= 26 && (data[size - 1] & 1)) {
        std::memcpy(&width, data + 18, 4);
        std::memcpy(&height, data + 22, 4);
        if (width <= 0 || width > 4096 || height <= 0 || height > 4096) {
            width = LoadPages::kPageWidth;
            height = LoadPages::kPageHeight;
        }
    }
    pages.AcceptPageSize(width, height);
    if (pages.LoadCOL(path.c_str())) {
        // Touch every pixel the page claims, so a buffer smaller than its header says shows.
        volatile unsigned sum = 0;
        for (int y = 0; y < pages.Height(); ++y)
            for (int x = 0; x < pages.Width(); ++x) sum = sum + pages.Pixel(x, y);
    }
    return 0;
}
