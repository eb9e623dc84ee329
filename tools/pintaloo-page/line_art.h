// Turning a picture into line art a four-connected fill cannot leak out of.
#pragma once
#include <cstdint>
#include <vector>

struct LineArt {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> outline;  // 1 = outline, 0 = paper; top row first

    bool At(int x, int y) const { return outline[static_cast<std::size_t>(y) * width + x] != 0; }
};

// Grey levels 0 (black) to 255 (white), top row first. Darker than the threshold is outline.
LineArt Threshold(const std::vector<std::uint8_t>& grey, int width, int height, int threshold);
// Grows every outline pixel to its 3 x 3 neighbourhood: lines get at least 3 pixels thick, and a
// gap of one or two pixels between outline closes.
LineArt Thicken(const LineArt& art);
// Whether any pixel is paper: a page without one has nothing for a fill to colour.
bool HasPaper(const LineArt& art);
// The art centred on a page of the given size with a paper margin around it.
LineArt Place(const LineArt& art, int pageWidth, int pageHeight);
