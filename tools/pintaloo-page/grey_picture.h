// A picture as grey levels, the one form the import works on, and its scaling to the page. Integer
// arithmetic only, so every system and compiler makes the same page from the same picture.
#pragma once
#include <cstdint>
#include <vector>

struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels;  // 0 black to 255 white, top row first
};

// A pixel's grey level (the luma weights) over white paper: a transparent pixel is white.
inline std::uint8_t GreyOverWhite(int red, int green, int blue, int alpha) {
    const int level = (red * 299 + green * 587 + blue * 114) / 1000;
    return static_cast<std::uint8_t>((level * alpha + 255 * (255 - alpha)) / 255);
}

// The largest size of the picture's shape that fits the box (at least 1 x 1).
void FitInBox(int width, int height, int boxWidth, int boxHeight, int& fitWidth, int& fitHeight);
// The picture at the given size: each new pixel the average of the area it covers when smaller,
// interpolated between the four nearest when larger.
GreyPicture ScaleGrey(const GreyPicture& picture, int width, int height);
