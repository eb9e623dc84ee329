// Line-art pages: rendered from SVG, made pure black and white, checked, and written as one-bit page files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pages/screen_geometry.h"
#include "tools/resgen/image.h"

namespace resgen {

constexpr int kPageWidth = layout::kPageWidth;
constexpr int kPageHeight = layout::kPageHeight;

// true = outline, top row first.
struct LineArt {
    int width = kPageWidth;
    int height = kPageHeight;
    std::vector<std::uint8_t> ink;
    bool isInk(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x] != 0; }
};

struct AreaCounts {
    int large = 0;  // paper areas over 2,000 pixels
    int small = 0;
};

// Renders the page at 844 x 588 and thresholds it: no grey is left.
std::optional<LineArt> RenderPage(const std::string& svgText, const std::string& what);
AreaCounts CountAreas(const LineArt& art);

// Where two parts of one area meet through a gap narrower than about 6 pixels (lines that nearly touch),
// draws a short line across the gap, so that a fill stays on its side. Returns the gaps closed.
int CloseNarrowGaps(LineArt& art);

// The page file: "PG", 844 x 588, one bit per pixel, colour entry 0 black (so clear bits are outline).
std::vector<std::uint8_t> EncodeLineArtPage(const LineArt& art);

Image LineArtImage(const LineArt& art);

}  // namespace resgen
