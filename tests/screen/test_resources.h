// A small resource table of test bitmaps, installed for one test and removed after it.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "platform/resources/resource_store.h"

namespace screen_test {

// An uncompressed 24-bit bottom-up BMP file.
inline std::vector<unsigned char> BmpFile(int width, int height, const PixelFunction& pixel) {
    // BMP rows are padded to a multiple of four bytes: a width of 2 needs 6 bytes and takes 8. The
    // padding keeps the zeros the buffer was filled with.
    const int rowBytes = (width * 3 + 3) & ~3;
    const std::uint32_t offset = 14 + 40;
    const std::uint32_t size = offset + static_cast<std::uint32_t>(rowBytes) * height;
    std::vector<unsigned char> file(size, 0);
    // Writes the low byte first, as the format requires. Header fields that are never put stay
    // zero, which for the compression field means uncompressed.
    auto put = [&file](std::size_t at, std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<unsigned char>(value >> (8 * i));
    };
    put(0, 'B' | ('M' << 8), 2);
    put(2, size, 4);
    put(10, offset, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    // A positive height marks the rows as bottom-up, which is why the loop below stores row 0
    // last.
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y) {
        std::size_t at = offset + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x, at += 3) {
            const std::uint32_t rgb = pixel(x, y);
            // Pixels come as 0xRRGGBB and are stored blue, green, red.
            file[at] = static_cast<unsigned char>(rgb);
            file[at + 1] = static_cast<unsigned char>(rgb >> 8);
            file[at + 2] = static_cast<unsigned char>(rgb >> 16);
        }
    }
    return file;
}

// The installed table points into this object's own memory, so the destructor uninstalls it before
// the members are destroyed.
class TestResources {
public:
    ~TestResources() { platform::core::SetResourceTable(nullptr, 0); }

    void AddBitmap(const std::string& name, int width, int height, const PixelFunction& pixel) {
        names.push_back(name);
        files.push_back(BmpFile(width, height, pixel));
        entries.push_back(EmbeddedResource{"BITMAP", names.back().c_str(), -1, files.back().data(), files.back().size()});
        // Growing the vector can move the entries, so the table is installed again after each
        // addition.
        platform::core::SetResourceTable(entries.data(), entries.size());
    }
    void AddSolidBitmap(const std::string& name, int width, int height, std::uint32_t colour) {
        AddBitmap(name, width, height, [colour](int, int) { return colour; });
    }

private:
    // Deques keep the names and files in place as entries are added.
    std::deque<std::string> names;
    std::deque<std::vector<unsigned char>> files;
    std::vector<EmbeddedResource> entries;
};

}  // namespace screen_test
