// An RGBA picture in memory and the bitmap file layouts the program embeds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace resgen {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // top row first

    Image() = default;
    Image(int w, int h, Rgba fill = {255, 255, 255, 255});
    Rgba& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Image crop(int x, int y, int w, int h) const;
    void paste(const Image& from, int x, int y);
    // from laid over this picture through its alpha, as a painter would.
    void blend(const Image& from, int x, int y);
    void fillRect(int x, int y, int w, int h, Rgba colour);
};

// A complete BMP file: uncompressed 24-bit, bottom-up.
std::vector<std::uint8_t> EncodeBmp24(const Image& image);
// A complete BMP file: 32-bit, the fourth byte of each pixel is alpha, bottom-up.
std::vector<std::uint8_t> EncodeBmp32(const Image& image);

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
bool WritePng(const std::string& path, const Image& image);
// A complete PNG file with alpha; empty when it cannot be made.
std::vector<std::uint8_t> EncodePng(const Image& image);

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t value);
void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value);

}  // namespace resgen
