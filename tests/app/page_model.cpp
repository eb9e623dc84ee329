/*
 * Decodes page files into a plain pixel grid and floods it with colour, so a test has an expected
 * page to compare with another. ReadModelPage loads the bytes, checks the header and turns both
 * bit depths into one layout, top row first, where 0 is a line no fill enters. ModelFill spreads
 * over that grid, asking ModelFillable about each neighbour, and zeroes the marker.
 * ModelDifference describes the first mismatch between two such pages.
 */
#include "tests/app/page_model.h"

#include <cstring>
#include <deque>
#include <fstream>

#include "app/page_sequence.h"

namespace app_test {

namespace {

// Bounds are not checked: the caller makes sure sizeof(T) bytes exist from `at`. Each byte goes
// through uint8_t because a negative char would sign-extend into the higher bits. Bytes 0x2C 0x01
// read as 16 bits give 0x2C + (0x01 << 8) = 300.
template <typename T>
T LittleEndian(const std::vector<char>& data, std::size_t at) {
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<T>(static_cast<std::uint8_t>(data[at + i])) << (8 * i);
    return value;
}

std::optional<ModelPage> Refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::filesystem::path PageFilePath(const std::filesystem::path& workDir, int index) {
    std::string relative = PagePaths[index];
    for (char& c : relative)
        if (c == '\\') c = '/';
    return workDir / relative;
}

std::vector<char> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<char> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return {};
    return bytes;
}

std::optional<ModelPage> ReadModelPage(const std::filesystem::path& path, std::string* why) {
    if (!std::filesystem::exists(path)) return Refuse(why, "missing");
    const std::vector<char> data = ReadFileBytes(path);
    // 62 bytes cover each header field read below, the last at byte 54, so only the pixel data
    // needs further length checks. An unreadable file arrives as an empty vector and is refused
    // here.
    if (data.size() < 62 || data[0] != 'P' || data[1] != 'G') return Refuse(why, "not a page file");
    ModelPage page;
    page.marker = LittleEndian<std::uint16_t>(data, 6);
    const std::uint32_t offBits = LittleEndian<std::uint32_t>(data, 10);
    page.width = static_cast<int>(LittleEndian<std::int32_t>(data, 18));
    page.height = static_cast<int>(LittleEndian<std::int32_t>(data, 22));
    const int bits = LittleEndian<std::uint16_t>(data, 28);
    if (page.width <= 0 || page.height <= 0 || page.width > 4096 || page.height > 4096)
        return Refuse(why, "page size out of range");
    const std::size_t w = page.width, h = page.height;
    page.pixels.assign(w * h, 0);
    if (bits == 8) {
        if (offBits + w * h > data.size()) return Refuse(why, "short of pixels");
        for (std::size_t row = 0; row < h; ++row)
            std::memcpy(&page.pixels[(h - 1 - row) * w], &data[offBits + row * w], w);
        return page;
    }
    if (bits != 1) return Refuse(why, "neither one nor eight bits per pixel");
    // One-bit rows are padded to a multiple of 4 bytes: 33 pixels give (33 + 31) / 32 * 4 = 8, and
    // 32 give 4.
    const std::size_t perLine = (w + 31) / 32 * 4;
    if (offBits + perLine * h > data.size()) return Refuse(why, "short of rows");
    // When byte 54 is zero, clear bits become 0 and set bits 225; otherwise it is the other way
    // round.
    const bool clearBitsAreOutline = data[54] == 0;
    for (std::size_t row = 0; row < h; ++row)
        for (std::size_t x = 0; x < w; ++x) {
            const bool set = static_cast<std::uint8_t>(data[offBits + row * perLine + x / 8]) & (0x80 >> (x % 8));
            page.pixels[(h - 1 - row) * w + x] = set == clearBitsAreOutline ? 225 : 0;
        }
    return page;
}

bool ModelFillable(const ModelPage& page, int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= page.width || y >= page.height) return false;
    const int at = page.At(x, y);
    return at != 0 && at != colour;
}

// The seed is not tested here, so a caller has to ask ModelFillable first. Pixels are coloured
// when queued, not when taken out, so none is queued twice and the loop ends; this relies on a
// colour that fits in a byte.
void ModelFill(ModelPage& page, int x, int y, int colour) {
    std::deque<std::pair<int, int>> queue{{x, y}};
    while (!queue.empty()) {
        const auto [px, py] = queue.front();
        queue.pop_front();
        const std::pair<int, int> neighbours[] = {{px, py - 1}, {px, py + 1}, {px - 1, py}, {px + 1, py}};
        for (const auto& [nx, ny] : neighbours)
            if (ModelFillable(page, nx, ny, colour)) {
                page.pixels[static_cast<std::size_t>(ny) * page.width + nx] = static_cast<std::uint8_t>(colour);
                queue.emplace_back(nx, ny);
            }
    }
    page.marker = 0;
}

// Sizes are compared first, which keeps At within both pixel vectors in the loop.
std::string ModelDifference(const ModelPage& expected, const ModelPage& got) {
    if (expected.width != got.width || expected.height != got.height)
        return "size " + std::to_string(got.width) + "x" + std::to_string(got.height);
    for (int y = 0; y < expected.height; ++y)
        for (int x = 0; x < expected.width; ++x)
            if (expected.At(x, y) != got.At(x, y))
                return "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(got.At(x, y)) +
                       " not " + std::to_string(expected.At(x, y));
    if (expected.marker != got.marker)
        return "clean marker " + std::to_string(got.marker) + " not " + std::to_string(expected.marker);
    return "";
}

}  // namespace app_test
