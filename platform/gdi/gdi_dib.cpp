// StretchDIBits: draws a device-independent bitmap (8-bit with colour table, 24-bit or 32-bit),
// one-to-one or stretched with nearest-neighbour sampling.
#include <array>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi_draw.h"

using namespace platform::core;

namespace {

constexpr LONG kMaxDibSide = 65536;

struct DibLayout {
    int width = 0;
    int height = 0;  // rows, always positive
    bool bottomUp = true;
    int bitCount = 0;
    std::size_t stride = 0;  // bytes per stored row, padded to 4
};

// Checks the header and works out the row layout; false for anything this layer cannot draw.
bool ReadLayout(const BITMAPINFOHEADER& header, DibLayout& layout) {
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biCompression != BI_RGB) return false;
    if (header.biBitCount != 8 && header.biBitCount != 24 && header.biBitCount != 32) return false;
    if (header.biWidth <= 0 || header.biWidth > kMaxDibSide) return false;
    if (header.biHeight == 0 || header.biHeight > kMaxDibSide || header.biHeight < -kMaxDibSide) return false;
    layout.width = header.biWidth;
    layout.height = header.biHeight > 0 ? header.biHeight : -header.biHeight;
    layout.bottomUp = header.biHeight > 0;
    layout.bitCount = header.biBitCount;
    layout.stride = ((static_cast<std::size_t>(layout.width) * layout.bitCount + 31) / 32) * 4;
    // A stated image size too small for the rows means the bits cannot hold them.
    if (header.biSizeImage != 0 && header.biSizeImage < layout.stride * layout.height) return false;
    return true;
}

// The colour table as 0x00RRGGBB; entries the table does not have are black.
std::array<std::uint32_t, 256> ReadPalette(const BITMAPINFO& info) {
    std::array<std::uint32_t, 256> palette{};
    const DWORD used = info.bmiHeader.biClrUsed;
    const std::size_t count = used == 0 || used > 256 ? 256 : used;
    const auto* entries = reinterpret_cast<const BYTE*>(&info) + info.bmiHeader.biSize;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* e = entries + i * sizeof(RGBQUAD);
        palette[i] = (static_cast<std::uint32_t>(e[2]) << 16) | (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
    }
    return palette;
}

struct PixelSource {
    const BYTE* bits;
    DibLayout layout;
    const std::uint32_t* palette;

    // Row y counted from the top of the image.
    const BYTE* Row(int y) const {
        const int stored = layout.bottomUp ? layout.height - 1 - y : y;
        return bits + static_cast<std::size_t>(stored) * layout.stride;
    }
    std::uint32_t At(const BYTE* row, int x) const {
        switch (layout.bitCount) {
            case 8: return palette[row[x]];
            case 24: {
                const BYTE* p = row + static_cast<std::size_t>(x) * 3;
                return (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
            }
            default: {
                const BYTE* p = row + static_cast<std::size_t>(x) * 4;
                return (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
            }
        }
    }
    void CopyRun(const BYTE* row, int x, int count, std::uint32_t* out) const {
        if (layout.bitCount == 8) {
            const BYTE* in = row + x;
            for (int i = 0; i < count; ++i) out[i] = palette[in[i]];
            return;
        }
        for (int i = 0; i < count; ++i) out[i] = At(row, x + i);
    }
};

// The source coordinate that destination step d of n samples, for a source span of m.
int Sample(int d, int n, int m) {
    return static_cast<int>((static_cast<long long>(2 * d + 1) * m) / (2LL * n));
}

}  // namespace

int StretchDIBits(HDC dest, int destX, int destY, int destWidth, int destHeight, int srcX, int srcY,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    HDC__* dc = FindDc(dest);
    DibLayout layout;
    if (dc == nullptr || bits == nullptr || info == nullptr || usage != DIB_RGB_COLORS || rop != SRCCOPY ||
        !ReadLayout(info->bmiHeader, layout)) {
        return GDI_ERROR;
    }
    if (destWidth < 0 || destHeight < 0 || srcWidth < 0 || srcHeight < 0) return GDI_ERROR;
    if (destWidth == 0 || destHeight == 0 || srcWidth == 0 || srcHeight == 0) return 0;

    std::array<std::uint32_t, 256> palette{};
    if (layout.bitCount == 8) palette = ReadPalette(*info);
    const PixelSource source{static_cast<const BYTE*>(bits), layout, palette.data()};

    // Bottom-up images measure the source rectangle from their lower-left corner.
    const int srcTop = layout.bottomUp ? layout.height - (srcY + srcHeight) : srcY;
    const int rowsInside = std::max(0, std::min(srcTop + srcHeight, layout.height) - std::max(srcTop, 0));

    const int left = destX + dc->originX;
    const int top = destY + dc->originY;
    Box area{left, top, left + destWidth, top + destHeight};
    Surface* target = dc->target;

    if (destWidth == srcWidth && destHeight == srcHeight) {
        // Target point p shows source point p + shift; keep only what the image covers.
        const int shiftX = srcX - left;
        const int shiftY = srcTop - top;
        area = Intersect(area, Box{-shiftX, -shiftY, layout.width - shiftX, layout.height - shiftY});
        if (area.Empty()) return rowsInside;
        ForEachClipPiece(dc, area, [&](const Box& piece) {
            const int count = piece.right - piece.left;
            for (int y = piece.top; y < piece.bottom; ++y) {
                source.CopyRun(source.Row(y + shiftY), piece.left + shiftX, count, target->Row(y) + piece.left);
            }
        });
        return rowsInside;
    }

    std::vector<int> columns;
    ForEachClipPiece(dc, area, [&](const Box& piece) {
        columns.resize(static_cast<std::size_t>(piece.right - piece.left));
        for (int x = piece.left; x < piece.right; ++x) {
            columns[x - piece.left] = srcX + Sample(x - left, destWidth, srcWidth);
        }
        for (int y = piece.top; y < piece.bottom; ++y) {
            const int sy = srcTop + Sample(y - top, destHeight, srcHeight);
            if (sy < 0 || sy >= layout.height) continue;
            const BYTE* row = source.Row(sy);
            std::uint32_t* out = target->Row(y) + piece.left;
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const int sx = columns[i];
                if (sx >= 0 && sx < layout.width) out[i] = source.At(row, sx);
            }
        }
    });
    return rowsInside;
}
