// Reading BMP files held in memory (bitmap, cursor and icon resources).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::core {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, top row first; alpha 0xFF unless the file has it
};

// Checks every header field and size before reading; false for anything malformed or unsupported.
// Reads uncompressed 8-bit (colour table), 24-bit and 32-bit images, bottom-up or top-down.
bool DecodeBmp(const std::uint8_t* data, std::size_t size, DecodedImage& out);

}  // namespace platform::core
