/*
 * Compares two pictures of one size by colour, finds the box around their differences, and packs
 * only the changed pixels of that box as a PNG behind its offset.
 */
#include "tools/resgen/picture_patch.h"

#include <algorithm>

#include "tools/resgen/indexed_png.h"

namespace resgen {
namespace {

// Alpha is left out, so pixels differing only in opacity count as the same.
bool SameColour(const Rgba& a, const Rgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

std::optional<Box> DifferingBox(const Image& a, const Image& b) {
    // Starts inside out so the first differing pixel sets all four edges: a lone one at (5, 3)
    // gives 5, 3, 6, 4, one pixel wide.
    Box box{a.width, a.height, 0, 0};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (SameColour(a.at(x, y), b.at(x, y))) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    // Any difference makes right at least 1, so 0 means none was found.
    if (box.right == 0) return std::nullopt;
    return box;
}

std::vector<std::uint8_t> EncodePatch(const Image& english, const Image& translated) {
    const std::optional<Box> box = DifferingBox(english, translated);
    if (!box) return {};
    Image patch(box->width(), box->height(), {0, 0, 0, 0});
    for (int y = 0; y < patch.height; ++y)
        for (int x = 0; x < patch.width; ++x) {
            const Rgba& now = translated.at(box->left + x, box->top + y);
            // Alpha 255 marks a changed pixel, even a black one, apart from the transparent
            // background.
            if (!SameColour(now, english.at(box->left + x, box->top + y))) patch.at(x, y) = {now.r, now.g, now.b, 255};
        }
    const std::vector<std::uint8_t> png = EncodeIndexedPng(patch);
    if (png.empty()) return {};
    std::vector<std::uint8_t> bytes;
    PutLe16(bytes, static_cast<std::uint32_t>(box->left));
    PutLe16(bytes, static_cast<std::uint32_t>(box->top));
    bytes.insert(bytes.end(), png.begin(), png.end());
    return bytes;
}

}  // namespace resgen
