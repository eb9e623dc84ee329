#include "tools/resgen/page_art.h"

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
            const int onPaper = (luminance * p.a + 255 * (255 - p.a)) / 255;
            art.ink[static_cast<std::size_t>(y) * kPageWidth + x] = onPaper < 128 ? 1 : 0;
        }
    return art;
}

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
    const std::uint32_t bytesPerLine = (art.width + 31) / 32 * 4;
    const std::uint32_t imageBytes = bytesPerLine * art.height;
    const std::uint32_t offBits = 14 + 40 + 8;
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
        std::vector<std::uint8_t> row(bytesPerLine, 0);
        for (int x = 0; x < art.width; ++x)
            if (!art.isInk(x, y)) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

Image LineArtImage(const LineArt& art) {
    Image image(art.width, art.height);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
            if (art.isInk(x, y)) image.at(x, y) = {0, 0, 0, 255};
    return image;
}

}  // namespace resgen
