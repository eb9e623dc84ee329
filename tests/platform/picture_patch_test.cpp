// A language's patch laid over a picture: its opaque pixels at its offset, its transparent ones
// keeping the picture; a patch that is malformed or runs outside the picture changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include "platform/resources/picture_patch.h"

namespace {

using platform::core::ApplyPicturePatch;
using platform::core::DecodedImage;

// A patch at (x, y): rgba holds width x height pixels, four bytes each.
std::vector<std::uint8_t> MakePatch(int x, int y, int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> bytes = {std::uint8_t(x), std::uint8_t(x >> 8), std::uint8_t(y), std::uint8_t(y >> 8)};
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
        },
        &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}

DecodedImage Picture(int width, int height) {
    DecodedImage picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, 0xFFFFFFFFu);
    return picture;
}

// Two pixels side by side: red, opaque, and a transparent one that keeps the picture.
const std::vector<std::uint8_t> kRedAndClear = {200, 10, 20, 255, 1, 2, 3, 0};

TEST(PicturePatch, OpaquePixelsReplaceThePictureAtTheOffset) {
    DecodedImage picture = Picture(4, 3);
    const std::vector<std::uint8_t> patch = MakePatch(2, 1, 2, 1, kRedAndClear);
    ASSERT_TRUE(ApplyPicturePatch(patch.data(), patch.size(), picture));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const std::uint32_t expected = (x == 2 && y == 1) ? 0xFFC80A14u : 0xFFFFFFFFu;
            EXPECT_EQ(picture.pixels[y * 4 + x], expected);
        }
}

TEST(PicturePatch, MalformedOrOutsideLeavesThePicture) {
    const std::vector<std::uint8_t> fits = MakePatch(2, 2, 2, 1, kRedAndClear);
    std::vector<std::uint8_t> cut(fits.begin(), fits.begin() + fits.size() / 2);
    std::vector<std::uint8_t> notPng = fits;
    notPng[5] = 'X';  // the PNG signature
    struct Case {
        const char* what;
        std::vector<std::uint8_t> patch;
    } const cases[] = {
        {"past the right edge", MakePatch(3, 0, 2, 1, kRedAndClear)},
        {"past the bottom", MakePatch(0, 3, 2, 1, kRedAndClear)},
        {"cut short", cut},
        {"not a PNG", notPng},
        {"only an offset", {0, 0, 0, 0}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DecodedImage picture = Picture(4, 3);
        EXPECT_FALSE(ApplyPicturePatch(c.patch.data(), c.patch.size(), picture));
        EXPECT_EQ(picture.pixels, Picture(4, 3).pixels);
    }
    DecodedImage picture = Picture(4, 3);
    EXPECT_TRUE(ApplyPicturePatch(fits.data(), fits.size(), picture)) << "the same patch inside the picture";
}

}  // namespace
