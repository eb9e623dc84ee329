/*
 * Turns a BMP file image in memory into top-down 32-bit pixels, or rejects it. DecodeBmp reads the
 * header fields at fixed offsets through two little-endian readers, then checks them in an order
 * where earlier tests keep later subtractions from wrapping. Only when the colour table and the
 * rows are known to lie inside the buffer does it fill the output, so a false return leaves the
 * caller's image unchanged.
 */
#include "platform/gdi/gdi_bmp.h"

#include <cstring>

#include "platform/gdi.h"

namespace platform::core {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::int32_t kMaxSide = 16384;

// Assembles the value byte by byte, so the result does not depend on the host's byte order or on p
// being aligned.
std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Read16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedImage& out) {
    if (data == nullptr || size < kFileHeaderSize + kInfoHeaderSize) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    const std::uint32_t offBits = Read32(data + 10);
    const std::uint8_t* info = data + kFileHeaderSize;
    const std::uint32_t infoSize = Read32(info);
    const auto width = static_cast<std::int32_t>(Read32(info + 4));
    const auto rawHeight = static_cast<std::int32_t>(Read32(info + 8));
    const std::uint16_t planes = Read16(info + 12);
    const std::uint16_t bitCount = Read16(info + 14);
    const std::uint32_t compression = Read32(info + 16);
    const std::uint32_t coloursUsed = Read32(info + 32);

    if (infoSize < kInfoHeaderSize || infoSize > size - kFileHeaderSize) return false;
    if (planes != 1 || compression != BI_RGB) return false;
    if (bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
    // The lower bound on the height matters for the negation that follows, as the lowest 32-bit
    // value has no positive counterpart.
    if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight > kMaxSide || rawHeight < -kMaxSide) {
        return false;
    }
    const int height = rawHeight > 0 ? rawHeight : -rawHeight;
    const bool bottomUp = rawHeight > 0;

    std::uint32_t palette[256] = {};
    if (bitCount == 8) {
        if (coloursUsed > 256) return false;
        const std::size_t entries = coloursUsed == 0 ? 256 : coloursUsed;
        const std::size_t tableStart = kFileHeaderSize + infoSize;
        // The table has to end before the pixels start: a full one after a 40-byte header ends at
        // 14 + 40 + 1024 = 1078.
        if (tableStart + entries * 4 > size || tableStart + entries * 4 > offBits) return false;
        for (std::size_t i = 0; i < entries; ++i) {
            const std::uint8_t* e = data + tableStart + i * 4;
            palette[i] = 0xFF000000u | (static_cast<std::uint32_t>(e[2]) << 16) |
                         (static_cast<std::uint32_t>(e[1]) << 8) | e[0];
        }
    }

    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, giving 151 / 32 = 4 words, or
    // 16 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    if (offBits < kFileHeaderSize + infoSize || offBits > size) return false;
    // offBits is already known not to exceed size, so the subtraction cannot wrap.
    if (stride * static_cast<std::size_t>(height) > size - offBits) return false;

    out.width = width;
    out.height = height;
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0u);
    for (int y = 0; y < height; ++y) {
        // With three rows stored bottom-up, output row 0 comes from stored row 2.
        const std::uint8_t* row = data + offBits + stride * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
        std::uint32_t* dest = out.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (bitCount == 8) {
                // Indexes past a short table hit zeroed entries; the OR makes them opaque black.
                dest[x] = palette[row[x]] | 0xFF000000u;
            } else if (bitCount == 24) {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
                dest[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[2]) << 16) |
                          (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
            } else {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
                dest[x] = (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[2]) << 16) |
                          (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
            }
        }
    }
    return true;
}

}  // namespace platform::core
