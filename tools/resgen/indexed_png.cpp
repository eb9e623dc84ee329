/*
 * Writes a picture as a palette PNG by hand, using zlib only for the compression and the
 * checksums. EncodeIndexedPng counts the distinct opaque colours, lets MedianCut divide them into
 * at most 255 groups, and gives each group one palette entry. The pixels then become one-byte
 * indices, which are packed and wrapped by Chunk. Ordered maps and a sort without ties make equal
 * pictures give the same palette on every run.
 */
#include "tools/resgen/indexed_png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <map>

namespace resgen {
namespace {

// An index is one byte, and of its 256 values 0 is kept for transparency.
constexpr std::size_t kOpaqueColours = 255;

using Colour = std::array<int, 3>;

// One distinct colour and the number of pixels that have it, which is its weight in the median and
// in the mean.
struct Counted {
    Colour colour;
    std::uint64_t count;
};

// Splits the group with the widest channel at its weighted median until there are enough groups.
std::vector<std::vector<Counted>> MedianCut(std::vector<Counted> colours) {
    std::vector<std::vector<Counted>> groups{std::move(colours)};
    while (groups.size() < kOpaqueColours) {
        int widestGroup = -1, widestChannel = 0, widest = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // A group of one colour cannot be split further.
            if (groups[g].size() < 2) continue;
            for (int c = 0; c < 3; ++c) {
                int low = 255, high = 0;
                for (const Counted& k : groups[g]) low = std::min(low, k.colour[c]), high = std::max(high, k.colour[c]);
                // The strict comparison lets the first group and the lowest channel win a tie,
                // which keeps the choice repeatable.
                if (high - low > widest) widest = high - low, widestGroup = static_cast<int>(g), widestChannel = c;
            }
        }
        // No group has two colours left. With 255 colours or fewer, each therefore ends up alone
        // and is kept exactly.
        if (widestGroup < 0) break;
        std::vector<Counted>& group = groups[widestGroup];
        // Colours equal in the chosen channel are ordered by the whole colour. As the colours are
        // distinct there are no ties, and the unstable sort cannot vary the result.
        std::sort(group.begin(), group.end(), [&](const Counted& a, const Counted& b) {
            return a.colour[widestChannel] != b.colour[widestChannel] ? a.colour[widestChannel] < b.colour[widestChannel]
                                                                      : a.colour < b.colour;
        });
        std::uint64_t total = 0, half = 0;
        for (const Counted& k : group) total += k.count;
        // Colours move to the lower part while their pixels make up at most half of the total. For
        // counts 1, 1, 6, 2 (total 10) the walk stops at index 2, because (2 + 6) * 2 = 16 exceeds
        // 10.
        std::size_t at = 0;
        while (at + 1 < group.size() && (half + group[at].count) * 2 <= total) half += group[at++].count;
        // If the first colour alone has more than half the pixels, the walk stops at 0. The lower
        // part must still get one colour, and the walk's own limit leaves one for the upper.
        at = std::max<std::size_t>(at, 1);
        std::vector<Counted> upper(group.begin() + static_cast<std::ptrdiff_t>(at), group.end());
        group.resize(at);
        // This may reallocate groups and invalidate the reference group, so it comes after its
        // last use.
        groups.push_back(std::move(upper));
    }
    return groups;
}

void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    PutBe32(png, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so it starts here.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    const uLong crc = crc32(0, png.data() + start, static_cast<uInt>(png.size() - start));
    PutBe32(png, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodeIndexedPng(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return {};
    std::map<Colour, std::uint64_t> histogram;
    for (const Rgba& p : image.pixels)
        if (p.a != 0) ++histogram[{p.r, p.g, p.b}];
    std::vector<Counted> colours;
    for (const auto& [colour, count] : histogram) colours.push_back({colour, count});

    // Index 0 is transparent; each group of colours gets the next index and its weighted mean.
    std::map<Colour, std::uint8_t> index;
    std::vector<std::uint8_t> palette = {0, 0, 0};
    for (const std::vector<Counted>& group : MedianCut(std::move(colours))) {
        std::uint64_t total = 0, sum[3] = {0, 0, 0};
        for (const Counted& k : group) {
            total += k.count;
            for (int c = 0; c < 3; ++c) sum[c] += static_cast<std::uint64_t>(k.colour[c]) * k.count;
        }
        // The entry is appended only on the next line, so the palette's present length is this
        // group's index: 1 for the first group, as entry 0 is already there.
        for (const Counted& k : group) index[k.colour] = static_cast<std::uint8_t>(palette.size() / 3);
        // Adding half the total rounds to nearest: three pixels of 10 and one of 20 give (50 + 2)
        // / 4 = 13. A colour alone in its group comes out unchanged.
        for (int c = 0; c < 3; ++c) palette.push_back(static_cast<std::uint8_t>((sum[c] + total / 2) / total));
    }

    std::vector<std::uint8_t> rows;
    // Each row takes one byte more than its width, for the filter type in front.
    rows.reserve(static_cast<std::size_t>(image.width + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        rows.push_back(0);  // no filter: an index is no quantity to predict
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.at(x, y);
            // Every opaque colour was counted above, so the lookup always finds an entry and adds
            // none.
            rows.push_back(p.a == 0 ? 0 : index[{p.r, p.g, p.b}]);
        }
    }
    // compressBound gives the largest size the result can have; compress2 replaces it with the
    // real one, to which the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<std::uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK) return {};
    packed.resize(packedSize);

    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBe32(header, static_cast<std::uint32_t>(image.width));
    PutBe32(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8-bit indices into a palette
    Chunk(png, "IHDR", header);
    Chunk(png, "PLTE", palette);
    Chunk(png, "tRNS", {0});  // index 0 transparent, the others opaque
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace resgen
