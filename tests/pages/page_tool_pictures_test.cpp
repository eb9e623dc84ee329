// The page tool's own picture code, the same on every system: the PNG writer and the import's scaling.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/pages/page_fixture.h"
#include "tools/pintaloo-page/grey_picture.h"
#include "tools/pintaloo-page/png_encoder.h"

namespace {

// The PNG's repeats of every length (3 to 258, and longer ones split) and of both distances decode
// to the bytes that went in.
TEST(PageToolPng, RoundTripsRepeatsOfEveryLength) {
    TempFolder folder;
    std::vector<std::uint8_t> rgb;
    for (int length = 1; length <= 300; ++length) rgb.insert(rgb.end(), static_cast<std::size_t>(length), length % 251);
    for (int pixels = 1; pixels <= 100; ++pixels)
        for (int i = 0; i < pixels; ++i) rgb.insert(rgb.end(), {10, static_cast<std::uint8_t>(pixels), 200});
    while (rgb.size() % 3) rgb.push_back(0);
    const int width = static_cast<int>(rgb.size() / 3);
    rgb.insert(rgb.end(), rgb.begin(), rgb.end());  // a second row like the first: all zeros once filtered
    const std::vector<std::uint8_t> png = EncodePng(rgb, width, 2);
    WriteBytes("repeats.png", Bytes(png.begin(), png.end()));
    cairo_surface_t* decoded = cairo_image_surface_create_from_png("repeats.png");
    ASSERT_EQ(cairo_surface_status(decoded), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(decoded), width);
    std::vector<std::uint8_t> back;
    for (int y = 0; y < 2; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(decoded) +
                                                                 y * cairo_image_surface_get_stride(decoded));
        for (int x = 0; x < width; ++x)
            back.insert(back.end(), {static_cast<std::uint8_t>(row[x] >> 16), static_cast<std::uint8_t>(row[x] >> 8),
                                     static_cast<std::uint8_t>(row[x])});
    }
    cairo_surface_destroy(decoded);
    EXPECT_TRUE(back == rgb);
    EXPECT_LT(png.size(), rgb.size() / 4) << "repeats are packed";
}

// The import's scaling: an average of the covered area when smaller, between the nearest pixels
// when larger, in integers so that every system makes the same page.
TEST(PageToolScaling, SmallerAveragesLargerInterpolates) {
    const struct {
        GreyPicture from;
        int width, height;
        std::vector<std::uint8_t> want;
    } cases[] = {
        {{4, 1, {0, 100, 200, 255}}, 2, 1, {50, 228}},
        {{3, 1, {0, 90, 180}}, 2, 1, {30, 150}},  // the middle pixel is shared half and half
        {{1, 4, {0, 100, 200, 255}}, 1, 2, {50, 228}},
        {{2, 1, {0, 200}}, 4, 1, {0, 50, 150, 200}},
        {{1, 1, {77}}, 3, 2, {77, 77, 77, 77, 77, 77}},
        {{3, 2, {1, 2, 3, 4, 5, 6}}, 3, 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.width) + "x" + std::to_string(c.from.height) + " to " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        const GreyPicture scaled = ScaleGrey(c.from, c.width, c.height);
        EXPECT_EQ(scaled.levels, c.want);
    }
}

TEST(PageToolScaling, APictureFitsTheBoxInItsShape) {
    const struct {
        int width, height, fitWidth, fitHeight;
    } cases[] = {
        {1000, 500, 804, 402}, {500, 1000, 274, 548}, {804, 548, 804, 548}, {1, 1, 548, 548}, {50'000'000, 1, 804, 1},
    };
    for (const auto& c : cases) {
        int width = 0;
        int height = 0;
        FitInBox(c.width, c.height, 804, 548, width, height);
        EXPECT_EQ(width, c.fitWidth) << c.width << "x" << c.height;
        EXPECT_EQ(height, c.fitHeight) << c.width << "x" << c.height;
    }
}

}  // namespace
