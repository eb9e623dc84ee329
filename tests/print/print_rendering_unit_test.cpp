// The print image and the picture's place on the printer, on a page small enough to read.
#include <gtest/gtest.h>

#include "pages/load_pages.h"
#include "print/c_printer.h"
#include "print/print_pic_dib_bottom.h"
#include "tests/pages/install_page.h"

namespace {

struct SizingCase {
    const char* name;
    int xPage, yPage;
    RECT expected;  // left, top, width, height
};

void PrintTo(const SizingCase& c, std::ostream* os) { *os << c.name; }

class Sizing : public ::testing::TestWithParam<SizingCase> {};

TEST_P(Sizing, ThreeQuartersOfTheWidthCentredInThePagesProportions) {
    const SizingCase& c = GetParam();
    const RECT got = SizeOnPrinter(c.xPage, c.yPage, RECT{0, 0, 844, 588});
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.right, c.expected.right);
    EXPECT_EQ(got.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(, Sizing,
                         ::testing::Values(SizingCase{"Landscape4800x3600", 4800, 3600, {600, 546, 3600, 2508}},
                                           SizingCase{"PortraitA4", 2480, 3507, {310, 1106, 1860, 1295}},
                                           SizingCase{"LandscapeA4", 3507, 2480, {438, 324, 2630, 1832}},
                                           SizingCase{"NoPrintableArea", 0, 0, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// An 8 x 4 page: row 0 (top) holds outline, unfilled, white paint, colour 29; the rest unfilled.
class PrintImage : public ::testing::Test {
protected:
    static constexpr int W = 8, H = 4;
    void SetUp() override {
        std::vector<BYTE> pixels(W * H, BYTE{225});
        const BYTE top[W] = {0, 225, 56, 29, 0, 225, 56, 29};
        std::copy(top, top + W, pixels.begin() + (H - 1) * W);  // bottom-up: the top row is stored last
        InstallPage(pages, W, H, pixels);
        hdc = CreateCompatibleDC(nullptr);
    }
    void TearDown() override { DeleteDC(hdc); }
    // Print image index at column x, row y counted from the top.
    BYTE PrintAt(int x, int y) const { return pages.m_lpDibPrint[static_cast<std::size_t>(H + 11 - y) * (W + 12) + x]; }

    LoadPages pages;
    HDC hdc = nullptr;
};

TEST_F(PrintImage, IsThePageWithGreyMadeWhiteInsideASixPixelBlackFrame) {
    const std::vector<BYTE> before(pages.m_lpDib.get(), pages.m_lpDib.get() + W * H);
    EXPECT_EQ(PrintPicDibBottom(pages, hdc, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}), 1);
    for (int y = 0; y < H + 12; ++y)
        for (int x = 0; x < W + 12; ++x) {
            const bool frame = x < 6 || y < 6 || x >= W + 6 || y >= H + 6;
            if (frame) {
                EXPECT_EQ(PrintAt(x, y), 0) << x << "," << y;
                continue;
            }
            const BYTE page = before[static_cast<std::size_t>(H - 1 - (y - 6)) * W + (x - 6)];
            EXPECT_EQ(PrintAt(x, y), page == 225 ? 56 : page) << x << "," << y;
        }
    EXPECT_EQ(std::vector<BYTE>(pages.m_lpDib.get(), pages.m_lpDib.get() + W * H), before) << "the page is untouched";
}

TEST_F(PrintImage, OfAFullPageIs856By600) {
    InstallPage(pages, 844, 588, std::vector<BYTE>(844 * 588, BYTE{225}));
    EXPECT_EQ(PrintPicDibBottom(pages, hdc, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}), 1);
    ASSERT_NE(pages.m_lpDibPrint, nullptr);
    // The last byte of an 856 x 600 image is frame; one more would be past its end (sanitizers catch).
    EXPECT_EQ(pages.m_lpDibPrint[856 * 600 - 1], 0);
}

TEST_F(PrintImage, WithoutAPageNothingIsDrawn) {
    pages.m_lpDib.reset();
    EXPECT_EQ(PrintPicDibBottom(pages, hdc, RECT{0, 0, 10, 10}, RECT{0, 0, 10, 10}), 0);
}

}  // namespace
