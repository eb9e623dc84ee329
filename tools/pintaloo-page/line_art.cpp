/*
 * Turns grey levels into an outline map, grows its lines and centres it on a page. Each step reads
 * one LineArt and returns a new one, so the steps can be chained and the source stays as it was.
 */
#include "tools/pintaloo-page/line_art.h"

LineArt Threshold(const std::vector<std::uint8_t>& grey, int width, int height, int threshold) {
    LineArt art{width, height, std::vector<std::uint8_t>(grey.size())};
    // The comparison is strict: with threshold 128, level 127 is outline and 128 is paper.
    for (std::size_t i = 0; i < grey.size(); ++i) art.outline[i] = grey[i] < threshold ? 1 : 0;
    return art;
}

LineArt Thicken(const LineArt& art) {
    // Grown pixels go into a separate copy. Written back into the source, they would be met again
    // by this scan and spread on to the right and down.
    LineArt thick{art.width, art.height, std::vector<std::uint8_t>(art.outline.size())};
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            if (!art.At(x, y)) continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    // Without the column test, nx = -1 would land on the last pixel of the row
                    // above.
                    if (nx >= 0 && nx < art.width && ny >= 0 && ny < art.height)
                        thick.outline[static_cast<std::size_t>(ny) * art.width + nx] = 1;
                }
        }
    return thick;
}

bool HasPaper(const LineArt& art) {
    for (std::uint8_t outline : art.outline)
        if (!outline) return true;
    return false;
}

LineArt Place(const LineArt& art, int pageWidth, int pageHeight) {
    LineArt page{pageWidth, pageHeight, std::vector<std::uint8_t>(static_cast<std::size_t>(pageWidth) * pageHeight)};
    // An odd spare pixel goes to the right: art 7 wide on a page 10 wide gets 1 on the left and 2
    // on the right. Art larger than the page gives a negative offset, and the test below crops it.
    const int left = (pageWidth - art.width) / 2;
    const int top = (pageHeight - art.height) / 2;
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x) {
            const int px = left + x;
            const int py = top + y;
            if (art.At(x, y) && px >= 0 && px < pageWidth && py >= 0 && py < pageHeight)
                page.outline[static_cast<std::size_t>(py) * pageWidth + px] = 1;
        }
    return page;
}
