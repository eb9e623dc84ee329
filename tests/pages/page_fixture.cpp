/*
 * Builds page files in memory from text drawings and turns loaded pages back into text, so tests
 * can compare pictures as strings. Drawings run from the top row down while pixel data runs from
 * the bottom row up; the file builders and SetPage turn the rows over, and PageArt reads through
 * Pixel, which counts from the top. Every file builder starts from the same headers, and
 * PatchHeaders changes them afterwards. The width is taken from the first line of a drawing, so a
 * drawing needs at least one line and all its lines must be equally long.
 */
#include "tests/pages/page_fixture.h"

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "pages/page_colour_table.h"
#include "tests/pages/install_page.h"

// Characters without a colour of their own become 225, so a typing error in a drawing gives
// unfilled grey and no failure. A gives 1 and Z gives 26.
BYTE IndexOf(char c) {
    if (c == '#') return 0;
    if (c == 'k') return 85;
    if (c == 'w') return 56;
    if (c >= 'A' && c <= 'Z') return static_cast<BYTE>(c - 'A' + 1);
    return 225;
}

// The reverse of IndexOf for the indices that have a character. Others give a question mark, which
// no drawing should use, so an unexpected pixel makes a comparison fail visibly.
char CharOf(BYTE index) {
    if (index == 0) return '#';
    if (index == 225) return '.';
    if (index == 85) return 'k';
    if (index == 56) return 'w';
    if (index >= 1 && index <= 26) return static_cast<char>('A' + index - 1);
    return '?';
}

namespace {

void Put(Bytes& out, const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + size);
}

// The fields get different, non-zero values where a test wants to see them again: the two
// resolutions differ by one, so swapping them would show. The marker goes into bfReserved1, bytes
// 6 and 7 of the file.
Bytes Headers(LONG width, LONG height, WORD bits, DWORD offBits, DWORD imageSize, WORD marker) {
    BITMAPFILEHEADER file{};
    file.bfType = 'P' | ('G' << 8);
    file.bfSize = offBits + imageSize;
    file.bfReserved1 = marker;
    file.bfReserved2 = 0x1234;
    file.bfOffBits = offBits;
    BITMAPINFOHEADER info{};
    info.biSize = 40;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = bits;
    info.biSizeImage = imageSize;
    info.biXPelsPerMeter = 2835;
    info.biYPelsPerMeter = 2836;
    info.biClrImportant = 7;
    Bytes out;
    Put(out, &file, sizeof file);
    Put(out, &info, sizeof info);
    return out;
}

Bytes OneBitFromOutline(LONG width, LONG height, const std::function<bool(int, int)>& outline, bool clearBitsOutline,
                        WORD marker) {
    // Rounds the row up to whole 32-bit words: width 12 gives 43 / 32 = 1 word, 4 bytes; width 844
    // gives 875 / 32 = 27 words, 108 bytes.
    const std::size_t bytesPerLine = ((width + 31) / 32) * 4;
    Bytes out = Headers(width, height, 1, 62, static_cast<DWORD>(bytesPerLine * height), marker);
    const RGBQUAD dark{0, 0, 0, 0};
    const RGBQUAD light{255, 255, 255, 0};
    // The order of the two colours is what tells a reader the polarity: entry 0 is the colour of
    // clear bits, and it is dark when clear bits are outline.
    Put(out, clearBitsOutline ? &dark : &light, 4);
    Put(out, clearBitsOutline ? &light : &dark, 4);
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        // Starts with all bits set and only clears pixels, which leaves the padding bits at 1.
        Bytes line(bytesPerLine, 0xFF);
        for (int x = 0; x < width; ++x) {
            // With clear bits as outline, an outline pixel gives true != true, a clear bit; with
            // the other polarity it gives true != false, a set bit.
            const bool set = outline(x, y) != clearBitsOutline;
            // The leftmost pixel is the highest bit: x = 10 is in byte 1 with mask 0x80 >> 2 =
            // 0x20.
            if (!set) line[x / 8] &= static_cast<std::uint8_t>(~(0x80 >> (x % 8)));
        }
        Put(out, line.data(), line.size());
    }
    return out;
}

}  // namespace

Bytes OneBitFile(const Art& art, bool clearBitsOutline, WORD marker) {
    const LONG width = static_cast<LONG>(art[0].size());
    const LONG height = static_cast<LONG>(art.size());
    return OneBitFromOutline(width, height, [&](int x, int y) { return art[y][x] == '#'; }, clearBitsOutline, marker);
}

// Tests repeat this outline rule when they check pixels, so the two must change together.
Bytes FullOneBitFile(bool clearBitsOutline) {
    return OneBitFromOutline(
        844, 588,
        [](int x, int y) { return x == 0 || y == 0 || x == 843 || y == 587 || x == 400 || y == 300; },
        clearBitsOutline, 0);
}

// Rows are written without padding, so the width should be a multiple of 4 to give a valid bitmap
// row; a width of 12 and a height of 8 give 96 pixel bytes.
Bytes EightBitFile(const Art& art, const RGBQUAD* colours, WORD marker) {
    const LONG width = static_cast<LONG>(art[0].size());
    const LONG height = static_cast<LONG>(art.size());
    Bytes out = Headers(width, height, 8, 1078, static_cast<DWORD>(width * height), marker);
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD entry = colours ? colours[i]
                                      : RGBQUAD{PageColourTable[i].blue, PageColourTable[i].green,
                                                PageColourTable[i].red, 0};
        Put(out, &entry, 4);
    }
    for (int row = 0; row < height; ++row)
        for (char c : art[height - 1 - row]) out.push_back(IndexOf(c));
    return out;
}

// Needs at least the 54 header bytes, so headers must be patched before a file is cut shorter than
// that. The headers are copied out and back because the byte buffer gives no alignment for their
// fields.
void PatchHeaders(Bytes& file, const std::function<void(BITMAPFILEHEADER&, BITMAPINFOHEADER&)>& change) {
    BITMAPFILEHEADER fileHeader;
    BITMAPINFOHEADER infoHeader;
    std::memcpy(&fileHeader, file.data(), sizeof fileHeader);
    std::memcpy(&infoHeader, file.data() + 14, sizeof infoHeader);
    change(fileHeader, infoHeader);
    std::memcpy(file.data(), &fileHeader, sizeof fileHeader);
    std::memcpy(file.data() + 14, &infoHeader, sizeof infoHeader);
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty result, the same as an empty file.
Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void SetPage(LoadPages& pages, const Art& art) {
    const LONG width = static_cast<LONG>(art[0].size());
    const LONG height = static_cast<LONG>(art.size());
    std::vector<BYTE> pixels(static_cast<std::size_t>(width) * height);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) pixels[static_cast<std::size_t>(height - 1 - y) * width + x] = IndexOf(art[y][x]);
    InstallPage(pages, width, height, pixels);
}

Art PageArt(LoadPages& pages) {
    Art art(pages.Height(), std::string(pages.Width(), ' '));
    for (int y = 0; y < pages.Height(); ++y)
        for (int x = 0; x < pages.Width(); ++x) art[y][x] = CharOf(pages.Pixel(x, y));
    return art;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pintaloo-pages-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable string.
    path_ = mkdtemp(pattern.data());
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
    // Leaves the folder before removing it, so the process is not left in a deleted directory. The
    // error code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> LogLines() {
    std::ifstream in("log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // The time prefix ends with a colon and two spaces. Messages put one space after their own
        // colon, so the first match is the end of the prefix.
        const auto mark = line.find(":  ");
        lines.push_back(mark == std::string::npos ? line : line.substr(mark + 3));
    }
    return lines;
}
