// StretchDIBits of an 844 x 588 8-bit page onto a 1024 x 768 surface, against a plain
// palette-expansion loop over the same pixels. The target is within 1.5x of the plain loop.
#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_objects.h"
#include "platform/platform.h"

namespace {

// Draws the same synthetic page three ways: through StretchDIBits at its own size, through a
// hand-written palette loop, and through StretchDIBits enlarged to the whole surface. Page
// supplies the header, colour table and pixels to all three. Set-up and release stay outside the
// timed loops, so an iteration measures one draw.
constexpr int kPageWidth = 844;
constexpr int kPageHeight = 588;

struct Page {
    // Header and colour table share one block, because BITMAPINFO itself declares room for just
    // one colour.
    std::vector<std::uint8_t> info = std::vector<std::uint8_t>(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    // DIB rows are padded to 4 bytes; 844 is a multiple of 4, so width times height is the exact
    // size.
    std::vector<std::uint8_t> bits = std::vector<std::uint8_t>(static_cast<std::size_t>(kPageWidth) * kPageHeight);
    Page() {
        // The positive height makes the rows bottom-up.
        BITMAPINFOHEADER header{40, kPageWidth, kPageHeight, 1, 8, BI_RGB, kPageWidth * kPageHeight, 0, 0, 0, 0};
        std::memcpy(info.data(), &header, sizeof header);
        for (int i = 0; i < 256; ++i) {
            // Bytes go in as blue, green, red and wrap at 256: entry 100 becomes 44, 244, 188.
            info[40 + i * 4] = static_cast<std::uint8_t>(i * 3);
            info[41 + i * 4] = static_cast<std::uint8_t>(i * 5);
            info[42 + i * 4] = static_cast<std::uint8_t>(i * 7);
        }
        // Keeps bits 24 to 31 of the product, which scatters the indices: pixel 1 gets 158, pixel
        // 2 gets 60.
        for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 24);
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

void BM_StretchDIBitsPageOneToOne(benchmark::State& state) {
    Page page;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP screen = CreateCompatibleBitmap(dc, 1024, 768);
    HGDIOBJ previous = SelectObject(dc, screen);
    for (auto _ : state) {
        const int lines = StretchDIBits(dc, 90, 90, kPageWidth, kPageHeight, 0, 0, kPageWidth, kPageHeight,
                                        page.bits.data(), page.Info(), DIB_RGB_COLORS, SRCCOPY);
        benchmark::DoNotOptimize(lines);
        benchmark::ClobberMemory();
    }
    // A bitmap must not be deleted while selected into a DC, so the old one goes back first.
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(screen);
}
BENCHMARK(BM_StretchDIBitsPageOneToOne);

// The reference: the least a one-to-one 8-bit draw can do.
void BM_PlainPaletteExpansion(benchmark::State& state) {
    Page page;
    std::vector<std::uint32_t> screen(1024 * 768);
    for (auto _ : state) {
        // Rebuilt in every iteration, since StretchDIBits also receives its colour table with each
        // call.
        std::array<std::uint32_t, 256> lut;
        const std::uint8_t* table = page.info.data() + 40;
        for (int i = 0; i < 256; ++i) {
            // Packs red, green, blue from high to low: entry 1 gives 0x070503.
            lut[i] = (static_cast<std::uint32_t>(table[i * 4 + 2]) << 16) |
                     (static_cast<std::uint32_t>(table[i * 4 + 1]) << 8) | table[i * 4];
        }
        for (int y = 0; y < kPageHeight; ++y) {
            // Flips the bottom-up rows: y = 0 reads row 587, at offset 495428.
            const std::uint8_t* in = page.bits.data() + static_cast<std::size_t>(kPageHeight - 1 - y) * kPageWidth;
            std::uint32_t* out = screen.data() + static_cast<std::size_t>(90 + y) * 1024 + 90;
            for (int x = 0; x < kPageWidth; ++x) out[x] = lut[in[x]];
        }
        benchmark::DoNotOptimize(screen.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainPaletteExpansion);

void BM_StretchDIBitsPageStretchedToScreen(benchmark::State& state) {
    Page page;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP screen = CreateCompatibleBitmap(dc, 1024, 768);
    HGDIOBJ previous = SelectObject(dc, screen);
    for (auto _ : state) {
        // Columns grow about 1.21 times and rows about 1.31, so this draw cannot copy pixels one
        // to one.
        const int lines = StretchDIBits(dc, 0, 0, 1024, 768, 0, 0, kPageWidth, kPageHeight, page.bits.data(),
                                        page.Info(), DIB_RGB_COLORS, SRCCOPY);
        benchmark::DoNotOptimize(lines);
        benchmark::ClobberMemory();
    }
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(screen);
}
BENCHMARK(BM_StretchDIBitsPageStretchedToScreen);

}  // namespace
