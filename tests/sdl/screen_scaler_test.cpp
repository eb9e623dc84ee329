/*
 * Checks how the 1024 x 768 screen is fitted into a window of another size and how mouse points
 * are mapped back. ScreenPlacement gives the centred area and WindowPointToScreen reverses it.
 * ScreenScaler must be given a size before its first Update, which draws everything; later calls
 * compare the new frame with the previous one, redraw what differs and return the rectangles
 * touched. The target buffer therefore has to keep its contents between calls, and Invalidate is
 * needed when it has not.
 */
#include "platform/sdl/screen_scaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform::sdl {
namespace {

constexpr int W = 1024, H = 768;

// The multiplier is odd, so all pixels of a frame differ from one another in their 24 bits, and a
// pixel copied from the wrong place shows up. The seed only shifts the values.
std::vector<std::uint32_t> Pattern(std::uint32_t seed) {
    std::vector<std::uint32_t> frame(std::size_t(W) * H);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = std::uint32_t(i * 2654435761u + seed) & 0xFFFFFFu;
    return frame;
}

struct Target {
    int w, h;
    std::vector<std::uint32_t> pixels;
    // The filler is neither black nor white, so a pixel the scaler failed to write cannot pass for
    // a bar or for the white test frame.
    Target(int width, int height) : w(width), h(height), pixels(std::size_t(width) * height, 0xDEADBEu) {}
};

TEST(ScreenPlacement, FitsTheLargestProportionalAreaCentred) {
    struct Case {
        int w, h;
        PixelRect placed;
    };
    // For 3840 x 2160 the height limits the scale to 2.8125, so the width becomes 2880 and (3840 -
    // 2880) / 2 leaves 480 on each side. An empty window gets an empty rectangle.
    const Case cases[] = {
        {1024, 768, {0, 0, 1024, 768}}, {3840, 2160, {480, 0, 2880, 2160}}, {2048, 1536, {0, 0, 2048, 1536}},
        {1024, 1024, {0, 128, 1024, 768}}, {1366, 768, {171, 0, 1024, 768}}, {0, 0, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ScreenPlacement(c.w, c.h), c.placed) << c.w << "x" << c.h;
}

TEST(WindowPointToScreen, UndoesThePlacement) {
    struct Case {
        int w, h, x, y, sx, sy;
    };
    // Points in the bars must fall outside the screen, so the division rounds down: column 479 is
    // one left of the picture, -1 / 2.8125 is about -0.36, and the result is -1. Rounding towards
    // zero would put it on column 0. With an empty window the point comes back unchanged.
    const Case cases[] = {
        {1024, 768, 0, 0, 0, 0},           {1024, 768, 1023, 767, 1023, 767}, {3840, 2160, 480, 0, 0, 0},
        {3840, 2160, 3359, 2159, 1023, 767}, {3840, 2160, 1920, 1080, 512, 384}, {3840, 2160, 479, 5, -1, 1},
        {3840, 2160, 3360, 0, 1024, 0},     {1024, 1024, 10, 128, 10, 0},      {1024, 1024, 10, 127, 10, -1},
        {0, 0, 7, 9, 7, 9},
    };
    for (const Case& c : cases) {
        int x = c.x, y = c.y;
        WindowPointToScreen(c.w, c.h, &x, &y);
        EXPECT_EQ(x, c.sx) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
        EXPECT_EQ(y, c.sy) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    }
}

TEST(ScreenScaler, AtTheScreensOwnSizeCopiesExactlyAndSendsNothingWhenNothingChanged) {
    ScreenScaler scaler;
    scaler.Resize(W, H);
    Target t(W, H);
    std::vector<std::uint32_t> frame = Pattern(1);
    const std::vector<PixelRect>& first = scaler.Update(frame.data(), t.pixels.data(), W);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (PixelRect{0, 0, W, H}));
    EXPECT_EQ(t.pixels, frame);
    EXPECT_TRUE(scaler.Update(frame.data(), t.pixels.data(), W).empty());
}

TEST(ScreenScaler, DrawsTheBarsBlackAndInvalidateDrawsEverythingAgain) {
    ScreenScaler scaler;
    scaler.Resize(1600, 900);
    Target t(1600, 900);
    std::vector<std::uint32_t> frame(std::size_t(W) * H, 0xFFFFFFu);
    scaler.Update(frame.data(), t.pixels.data(), t.w);
    PixelRect in = ScreenPlacement(t.w, t.h);
    for (int y : {0, 450, 899})
        for (int x : {0, in.x - 1, in.x, in.x + in.w - 1, in.x + in.w, 1599}) {
            bool inside = x >= in.x && x < in.x + in.w;
            EXPECT_EQ(t.pixels[std::size_t(y) * t.w + x], inside ? 0xFFFFFFu : 0u) << x << "," << y;
        }
    // Overwriting the target imitates a buffer whose contents were lost. The frame itself is
    // unchanged, so without Invalidate the next Update would draw nothing. Pixel 0 lies in a bar,
    // which shows that the bars are redrawn too.
    std::fill(t.pixels.begin(), t.pixels.end(), 0x123456u);
    scaler.Invalidate();
    ASSERT_EQ(scaler.Update(frame.data(), t.pixels.data(), t.w).size(), 1u);
    EXPECT_EQ(t.pixels[0], 0u);
}

// Whatever changed, the target after a partial update equals a whole frame scaled afresh, and the
// rectangles reported cover every target pixel that changed.
TEST(ScreenScaler, APartialUpdateEqualsAWholeFrameScaledAfresh) {
    struct Change {
        const char* what;
        int x, y, w, h;
    };
    // Blending lets one source pixel affect target pixels beyond its own tile, so changes on both
    // sides of a tile edge are tried as well as the screen's corners.
    const Change changes[] = {
        {"the first pixel", 0, 0, 1, 1},
        {"the last pixel", W - 1, H - 1, 1, 1},
        {"a pixel left of a tile edge", 63, 31, 1, 1},
        {"a pixel right of a tile edge", 64, 32, 1, 1},
        {"a band of the page", 90, 300, 844, 12},
        {"two tiles apart in one band", 10, 5, 700, 1},
        {"the whole screen", 0, 0, W, H},
    };
    // These cover enlarging, side bars without scaling, shrinking, an exact copy, and a scale
    // barely above one.
    const int sizes[][2] = {{3840, 2160}, {1366, 768}, {800, 600}, {W, H}, {1025, 769}};
    for (const auto& size : sizes) {
        for (const Change& c : changes) {
            std::vector<std::uint32_t> before = Pattern(7), after = before;
            for (int y = c.y; y < c.y + c.h; ++y)
                for (int x = c.x; x < c.x + c.w; ++x) after[std::size_t(y) * W + x] ^= 0xA5A5A5u;
            // One scaler sees both frames and updates in part; the other meets the second frame as
            // its first and so draws it whole.
            ScreenScaler partial, whole;
            partial.Resize(size[0], size[1]);
            whole.Resize(size[0], size[1]);
            Target a(size[0], size[1]), b(size[0], size[1]);
            partial.Update(before.data(), a.pixels.data(), a.w);
            // Copied before the second Update overwrites the target, so that the pixels it changes
            // can be found below.
            std::vector<std::uint32_t> old = a.pixels;
            std::vector<PixelRect> rects = partial.Update(after.data(), a.pixels.data(), a.w);
            whole.Update(after.data(), b.pixels.data(), b.w);
            std::string where = std::string(c.what) + " at " + std::to_string(size[0]) + "x" + std::to_string(size[1]);
            ASSERT_EQ(a.pixels, b.pixels) << where;
            EXPECT_FALSE(rects.empty()) << where;
            for (int y = 0; y < a.h; ++y)
                for (int x = 0; x < a.w; ++x) {
                    std::size_t i = std::size_t(y) * a.w + x;
                    // Rectangles may cover more than what changed, so only pixels that really
                    // differ have to lie inside one.
                    if (old[i] == a.pixels[i]) continue;
                    bool covered = false;
                    for (const PixelRect& r : rects)
                        covered = covered || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
                    ASSERT_TRUE(covered) << where << ": " << x << "," << y;
                }
        }
    }
}

TEST(ScreenScaler, BlendsNeighboursWhenItEnlarges) {
    ScreenScaler scaler;
    scaler.Resize(2 * W, 2 * H);
    Target t(2 * W, 2 * H);
    std::vector<std::uint32_t> frame(std::size_t(W) * H, 0u);
    for (int y = 0; y < H; ++y) frame[std::size_t(y) * W + 1] = 0xFF00FFu;  // one bright column
    // All rows are alike, so blending between rows changes nothing and any row will do; the test
    // reads row 100.
    scaler.Update(frame.data(), t.pixels.data(), t.w);
    // Target columns 2 and 3 sit at source 0.75 and 1.25: three quarters of the bright column.
    std::uint32_t near = t.pixels[std::size_t(100) * t.w + 2], far = t.pixels[std::size_t(100) * t.w + 5];
    EXPECT_EQ(near, t.pixels[std::size_t(100) * t.w + 3]);
    // Three quarters of 255 is 191.25, stored as 191 or 0xBF. Green stays 0, so the channels do
    // not spill into each other. Column 5 sits at source 2.25, between two black columns.
    EXPECT_EQ(near & 0xFF, 0xBFu);
    EXPECT_EQ(near & 0xFF00, 0u);
    EXPECT_EQ(far, 0u);
}

}  // namespace
}  // namespace platform::sdl
