/*
 * Turns an SVG page into one-bit line art, separates paper areas that touch through narrow gaps,
 * measures them and packs the result as a page file. The stages share a LineArt, whose ink holds
 * one byte per pixel, 1 for outline. CloseNarrowGaps changes that ink in place while the counting,
 * encoding and preview functions only read it, so it has to run before them for its lines to
 * count. Paper is joined through its four direct neighbours throughout, so a diagonal line of ink
 * is enough to part two areas.
 */
#include "tools/resgen/page_art.h"

#include <algorithm>

#include "tools/resgen/svg_render.h"

namespace resgen {

std::optional<LineArt> RenderPage(const std::string& svgText, const std::string& what) {
    std::optional<Image> image = RenderSvg(svgText, kPageWidth, kPageHeight, what);
    if (!image) return std::nullopt;
    LineArt art;
    art.ink.assign(static_cast<std::size_t>(kPageWidth) * kPageHeight, 0);
    for (int y = 0; y < kPageHeight; ++y)
        for (int x = 0; x < kPageWidth; ++x) {
            const Rgba& p = image->at(x, y);
            // darkness over white paper, alpha included: anti-aliased edges go to whichever side is nearer
            const int luminance = (p.r * 30 + p.g * 59 + p.b * 11) / 100;
            // Black at alpha 128 gives 255 * 127 / 255 = 127 and becomes ink; at alpha 127 it
            // gives 128 and stays paper.
            const int onPaper = (luminance * p.a + 255 * (255 - p.a)) / 255;
            art.ink[static_cast<std::size_t>(y) * kPageWidth + x] = onPaper < 128 ? 1 : 0;
        }
    return art;
}

namespace {

// 4-connected components of paper (ink = 0 label); sizes[label] counts pixels.
std::vector<int> LabelPaper(const std::vector<std::uint8_t>& ink, int width, int height, std::vector<int>& sizes) {
    std::vector<int> label(ink.size(), 0);
    // Entry 0 is a placeholder, so real labels start at 1 and a label of 0 can mean ink.
    sizes.assign(1, 0);
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(ink.size()); ++start) {
        if (ink[start] || label[start]) continue;
        const int id = static_cast<int>(sizes.size());
        sizes.push_back(0);
        // A pixel is labelled when it is pushed, not when it is popped, so it enters the stack
        // once and is counted once.
        label[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++sizes[id];
            const int x = at % width, y = at / width;
            // -1 stands for a neighbour outside the picture. The tests on x also stop a row's end
            // from joining the start of the next row.
            const int next[4] = {x > 0 ? at - 1 : -1, x < width - 1 ? at + 1 : -1, y > 0 ? at - width : -1,
                                 y < height - 1 ? at + width : -1};
            for (int n : next)
                if (n >= 0 && !ink[n] && !label[n]) label[n] = id, stack.push_back(n);
        }
    }
    return label;
}

constexpr int kGapRadius = 3;       // lines thickened by this much close gaps of up to twice it
constexpr int kSizeablePart = 400;  // parts smaller than this are corners, not separate areas

}  // namespace

// Thickened ink swallows narrow necks: a gap of 6 pixels is covered by 3 from each side, while one
// of 7 keeps a pixel open. The thick copy serves only to find the parts that remain; growth and
// drawing use the original ink. An area with fewer than two sizeable parts is left as it is,
// because no two owners can meet in it.
int CloseNarrowGaps(LineArt& art) {
    const int w = art.width, h = art.height;
    std::vector<int> sizes, thickSizes;
    const std::vector<int> label = LabelPaper(art.ink, w, h, sizes);
    std::vector<std::uint8_t> thick(art.ink.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!art.isInk(x, y)) continue;
            for (int dy = -kGapRadius; dy <= kGapRadius; ++dy)
                for (int dx = -kGapRadius; dx <= kGapRadius; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h) thick[ny * w + nx] = 1;
                }
        }
    const std::vector<int> part = LabelPaper(thick, w, h, thickSizes);
    // seeds: the pixels of sizeable thickened parts; everything else in the area is claimed by the
    // nearest seed, breadth first, and where two claims meet the gap gets its line
    std::vector<int> owner(art.ink.size(), 0);
    std::vector<int> queue;
    // All seeds are queued before any of them grows, so the parts spread in step and meet about
    // midway in the gap.
    for (int i = 0; i < w * h; ++i)
        if (part[i] && thickSizes[part[i]] >= kSizeablePart) owner[i] = part[i], queue.push_back(i);
    // Reading by index keeps the queue first in, first out while it grows. Taking from the back
    // instead would let one part run through the gap before the other had moved.
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int at = queue[head];
        const int x = at % w, y = at / w;
        const int next[4] = {x > 0 ? at - 1 : -1, x < w - 1 ? at + 1 : -1, y > 0 ? at - w : -1,
                             y < h - 1 ? at + w : -1};
        for (int n : next)
            if (n >= 0 && !art.ink[n] && !owner[n] && label[n] == label[at]) owner[n] = owner[at], queue.push_back(n);
    }
    std::vector<std::pair<int, int>> closedPairs;
    for (int i = 0; i < w * h; ++i) {
        if (!owner[i]) continue;
        const int x = i % w;
        // Looking only right and down visits each pair of neighbours once.
        const int right = x < w - 1 ? i + 1 : -1, down = i + w < w * h ? i + w : -1;
        for (int n : {right, down}) {
            // The test uses owner, which drawing does not alter, so a pixel already inked here is
            // still compared with its other neighbour and the line has no holes.
            if (n < 0 || !owner[n] || owner[n] == owner[i]) continue;
            art.ink[i] = art.ink[n] = 1;
            // The smaller label goes first, so (2, 5) and (5, 2) are one entry. Two separate gaps
            // between the same two parts therefore count as one.
            const std::pair<int, int> pair{std::min(owner[i], owner[n]), std::max(owner[i], owner[n])};
            if (std::find(closedPairs.begin(), closedPairs.end(), pair) == closedPairs.end())
                closedPairs.push_back(pair);
        }
    }
    return static_cast<int>(closedPairs.size());
}

// Flood-fills each paper area once. An area of exactly 2,000 pixels still counts as small.
AreaCounts CountAreas(const LineArt& art) {
    AreaCounts counts;
    std::vector<int> seen(art.ink.size(), 0);
    std::vector<int> stack;
    for (int start = 0; start < static_cast<int>(art.ink.size()); ++start) {
        if (art.ink[start] || seen[start]) continue;
        int size = 0;
        stack.push_back(start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++size;
            const int x = at % art.width, y = at / art.width;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                // The bounds are tested before the index is formed, since x = -1 would otherwise
                // name the last pixel of the row above.
                if (n[0] < 0 || n[1] < 0 || n[0] >= art.width || n[1] >= art.height) continue;
                const int i = n[1] * art.width + n[0];
                if (art.ink[i] || seen[i]) continue;
                seen[i] = 1;
                stack.push_back(i);
            }
        }
        (size > 2000 ? counts.large : counts.small) += 1;
    }
    return counts;
}

std::vector<std::uint8_t> EncodeLineArtPage(const LineArt& art) {
    // Rows are padded to 32 bits: for 844 pixels, 875 / 32 = 27 words, or 108 bytes, although 106
    // would hold the bits.
    const std::uint32_t bytesPerLine = (art.width + 31) / 32 * 4;
    const std::uint32_t imageBytes = bytesPerLine * art.height;
    // The pixels follow a 14-byte file header, a 40-byte info header and two 4-byte colour
    // entries.
    const std::uint32_t offBits = 14 + 40 + 8;
    // The fields follow the BMP layout, but with "PG" in place of "BM" and a 1 in the first
    // reserved field.
    std::vector<std::uint8_t> out{'P', 'G'};
    PutLe32(out, offBits + imageBytes);
    PutLe16(out, 1);  // clean marker: a fresh page counts as cleared
    PutLe16(out, 0);
    PutLe32(out, offBits);
    PutLe32(out, 40);
    PutLe32(out, art.width);
    PutLe32(out, art.height);
    PutLe16(out, 1);
    PutLe16(out, 1);
    PutLe32(out, 0);
    PutLe32(out, imageBytes);
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, 2);
    PutLe32(out, 0);
    PutLe32(out, 0x00000000);  // entry 0: black, blue 0
    PutLe32(out, 0x00FFFFFF);  // entry 1: white
    for (int y = art.height - 1; y >= 0; --y) {
        // Bits start clear, so outline and padding need no work and only paper is set. The
        // leftmost pixel is the highest bit: paper at x = 10 sets 0x20 in byte 1.
        std::vector<std::uint8_t> row(bytesPerLine, 0);
        for (int x = 0; x < art.width; ++x)
            if (!art.isInk(x, y)) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The new image is white by default, so only ink has to be painted.
Image LineArtImage(const LineArt& art) {
    Image image(art.width, art.height);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
            if (art.isInk(x, y)) image.at(x, y) = {0, 0, 0, 255};
    return image;
}

}  // namespace resgen
