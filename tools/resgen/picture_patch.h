// What a language's picture changes in the English one: the box of differing pixels and the patch
// the program lays over the English picture.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "tools/resgen/image.h"

namespace resgen {

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom lie just outside
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool within(const Box& outer) const {
        return left >= outer.left && top >= outer.top && right <= outer.right && bottom <= outer.bottom;
    }
};

// The smallest box holding every pixel whose colour differs between two pictures of one size;
// nothing when they are the same.
std::optional<Box> DifferingBox(const Image& a, const Image& b);

// The patch of a translated picture: its offset (x, y) as two little-endian 16-bit numbers, then a
// PNG of the differing box in which each pixel the same as the English one is transparent (so the
// patch packs small and keeps the English pixels), in at most 255 colours (indexed_png.h). Empty
// when the pictures are the same.
std::vector<std::uint8_t> EncodePatch(const Image& english, const Image& translated);

}  // namespace resgen
