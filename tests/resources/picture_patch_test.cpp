// The patch of a translated picture: the box of differing pixels, and the patch's offset and PNG
// (the differing pixels opaque, the rest transparent so the English shows through; few colours
// exactly, many close to their own).
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>

#include "tools/resgen/picture_patch.h"

namespace {

using namespace resgen;

// x and y stay -1 when the patch is too short to hold an offset, and the image keeps its default
// when cairo cannot read the PNG.
struct Decoded {
    int x = -1, y = -1;
    Image image;
};

// Reads a patch back: the offset, then the PNG through cairo.
Decoded ReadPatch(const std::vector<std::uint8_t>& patch) {
    Decoded out;
    if (patch.size() < 4) return out;
    // Each coordinate is two bytes, low byte first: 2, 0 gives 2, and 1, 1 would give 257.
    out.x = patch[0] | patch[1] << 8;
    out.y = patch[2] | patch[3] << 8;
    struct Reader {
        const std::vector<std::uint8_t>* bytes;
        // Starts behind the four offset bytes, where the PNG begins.
        std::size_t at = 4;
    } reader{&patch};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* data, unsigned int length) {
            auto* r = static_cast<Reader*>(closure);
            // A request past the end becomes a read error, so a truncated PNG ends as a failed
            // surface and not as a read beyond the vector.
            if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
            std::copy(r->bytes->begin() + r->at, r->bytes->begin() + r->at + length, data);
            r->at += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        out.image = Image(w, h);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Cairo keeps a pixel as one native-endian word with alpha in the top byte, then
                // red, green and blue, and may pad its rows, hence the stride. The colours are
                // premultiplied by alpha, which changes nothing at alpha 255; the tests compare
                // colours only there.
                const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(surface))[x];
                out.image.at(x, y) = {std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v), std::uint8_t(v >> 24)};
            }
    }
    // Needed on the failure path too, as cairo returns a surface object even for an error.
    cairo_surface_destroy(surface);
    return out;
}

const Rgba kWhite{255, 255, 255, 255}, kRed{200, 0, 0, 255}, kBlue{0, 0, 200, 255};

TEST(PicturePatch, TheSamePictureNeedsNoPatch) {
    const Image english(8, 6, kWhite);
    EXPECT_FALSE(DifferingBox(english, english));
    EXPECT_TRUE(EncodePatch(english, english).empty());
    Image onlyAlpha = english;  // pictures are shown opaque: alpha alone is no difference
    onlyAlpha.at(3, 3).a = 0;
    EXPECT_TRUE(EncodePatch(english, onlyAlpha).empty());
}

TEST(PicturePatch, HoldsTheDifferingBoxAtItsOffset) {
    const Image english(8, 6, kWhite);
    Image translated = english;
    translated.at(2, 1) = kRed;
    translated.at(5, 4) = kBlue;
    // The pixel was white already, so it lies within the box without differing; it should come out
    // transparent.
    translated.at(4, 2) = kWhite;  // unchanged inside the box
    const auto box = DifferingBox(english, translated);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->left, 2);
    EXPECT_EQ(box->top, 1);
    // Right and bottom are exclusive: the differing columns run from 2 to 5, so right is 6 and the
    // patch is 6 - 2 = 4 wide.
    EXPECT_EQ(box->right, 6);
    EXPECT_EQ(box->bottom, 5);

    const Decoded patch = ReadPatch(EncodePatch(english, translated));
    EXPECT_EQ(patch.x, 2);
    EXPECT_EQ(patch.y, 1);
    ASSERT_EQ(patch.image.width, 4);
    ASSERT_EQ(patch.image.height, 4);
    // Patch coordinates are picture coordinates less the offset (2, 1): the red pixel (2, 1) is at
    // (0, 0), the blue (5, 4) at (3, 3), and the unchanged (4, 2) at (2, 1).
    const Rgba corner = patch.image.at(0, 0), far = patch.image.at(3, 3), same = patch.image.at(2, 1);
    EXPECT_EQ(corner.a, 255);
    EXPECT_EQ(corner.r, 200);
    EXPECT_EQ(far.a, 255);
    EXPECT_EQ(far.b, 200);
    EXPECT_EQ(same.a, 0) << "a pixel like the English one lets it show";
}

// Text drawn smoothly has more shades than a palette holds: they are grouped, each close to its own.
TEST(PicturePatch, ManyShadesAreKeptClose) {
    const Image english(40, 20, kWhite);
    Image translated = english;
    // Of the 800 pixels, 160 stay white and 640 are drawn. Red reaches only 39 * 6 = 234, so no
    // drawn pixel is white by chance and each one must be opaque in the patch. All four edges hold
    // drawn pixels, which makes the box the whole picture.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if ((x + y) % 5 != 0)  // every fifth pixel stays English, so transparent in the patch
                translated.at(x, y) = {std::uint8_t(x * 6), std::uint8_t(y * 12), std::uint8_t((x * y) % 251), 255};
    const std::vector<std::uint8_t> bytes = EncodePatch(english, translated);
    EXPECT_EQ(bytes, EncodePatch(english, translated)) << "the same patch on every run";
    const Decoded patch = ReadPatch(bytes);
    ASSERT_EQ(patch.image.width, 40);
    ASSERT_EQ(patch.image.height, 20);
    int worst = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            const Rgba got = patch.image.at(x, y);
            if ((x + y) % 5 == 0) {
                EXPECT_EQ(got.a, 0);
                continue;
            }
            ASSERT_EQ(got.a, 255);
            const Rgba want = translated.at(x, y);
            // Keeps the largest error of a single channel over the whole picture, so one badly
            // grouped pixel is enough to fail the limit below.
            worst = std::max({worst, std::abs(got.r - want.r), std::abs(got.g - want.g), std::abs(got.b - want.b)});
        }
    EXPECT_LE(worst, 24) << "640 shades in 255 colours";
}

TEST(PicturePatch, FewColoursAreKeptExactly) {
    const Image english(16, 16, kWhite);
    Image translated = english;
    // 200 different colours, few enough for one palette. They fill rows 0 to 11 and the first 8
    // pixels of row 12, so the box starts at (0, 0) and patch and picture coordinates agree. Blue
    // is 7 throughout, so none of them equals the white background.
    for (int i = 0; i < 200; ++i) translated.at(i % 16, i / 16) = {std::uint8_t(i), std::uint8_t(255 - i), 7, 255};
    const Decoded patch = ReadPatch(EncodePatch(english, translated));
    ASSERT_EQ(patch.image.width, 16);
    for (int i = 0; i < 200; ++i) {
        const Rgba got = patch.image.at(i % 16, i / 16);
        EXPECT_EQ(got.r, i);
        EXPECT_EQ(got.g, 255 - i);
        EXPECT_EQ(got.b, 7);
    }
}

}  // namespace
