// The pristine page files: one-bit line art a child can colour, with no leaks and no ink blobs.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 844, kHeight = 588;

std::uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// ink[y * width + x], top row first; 1 is outline.
struct Page {
    std::vector<std::uint8_t> ink;
    bool ok = false;
    bool isInk(int x, int y) const { return ink[y * kWidth + x] != 0; }
};

std::string PagePath(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "/SaveQZ20/p%04d.q20", number);
    return std::string(PINTALOO_DATA_DIR) + name;
}

// Reads a one-bit page file as the program's reader does, checking every header field on the way.
Page ReadPage(const std::string& path) {
    Page page;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(file.size(), 62u);
    if (file.size() < 62) return page;
    const unsigned char* f = file.data();
    EXPECT_EQ(f[0], 'P');
    EXPECT_EQ(f[1], 'G');
    EXPECT_EQ(Le32(f + 2), file.size()) << "bfSize";
    const std::uint32_t offBits = Le32(f + 10);
    EXPECT_EQ(Le32(f + 14), 40u);
    EXPECT_EQ(int(Le32(f + 18)), kWidth);
    EXPECT_EQ(int(Le32(f + 22)), kHeight);
    EXPECT_EQ(Le16(f + 26), 1);
    EXPECT_EQ(Le16(f + 28), 1);
    EXPECT_EQ(Le32(f + 30), 0u);
    // the program reads 1064 bytes of header and colours behind the file header, whatever the form
    EXPECT_GE(file.size(), 14u + 1064u);
    const bool clearBitIsInk = f[54] == 0;  // blue byte of colour entry 0
    EXPECT_TRUE(clearBitIsInk);
    const int bytesPerLine = (kWidth + 31) / 32 * 4;
    EXPECT_EQ(bytesPerLine, 108);
    EXPECT_GE(file.size(), offBits + std::size_t(bytesPerLine) * kHeight);
    if (file.size() < offBits + std::size_t(bytesPerLine) * kHeight) return page;
    page.ink.assign(kWidth * kHeight, 0);
    for (int row = 0; row < kHeight; ++row) {
        const unsigned char* line = f + offBits + row * bytesPerLine;
        const int y = kHeight - 1 - row;
        for (int x = 0; x < kWidth; ++x) {
            const bool set = line[x / 8] & (0x80 >> (x % 8));
            page.ink[y * kWidth + x] = set != clearBitIsInk;
        }
    }
    page.ok = true;
    return page;
}

// 4-connected components of paper; label 0 is ink.
std::vector<int> Label(const std::vector<std::uint8_t>& ink, std::vector<int>& sizes) {
    std::vector<int> label(ink.size(), 0);
    sizes.assign(1, 0);
    std::vector<int> stack;
    for (int start = 0; start < int(ink.size()); ++start) {
        if (ink[start] || label[start]) continue;
        const int id = int(sizes.size());
        sizes.push_back(0);
        label[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            ++sizes[id];
            const int x = at % kWidth, y = at / kWidth;
            const int next[4] = {x > 0 ? at - 1 : -1, x < kWidth - 1 ? at + 1 : -1, y > 0 ? at - kWidth : -1,
                                 y < kHeight - 1 ? at + kWidth : -1};
            for (int n : next)
                if (n >= 0 && !ink[n] && !label[n]) label[n] = id, stack.push_back(n);
        }
    }
    return label;
}

// Thickens every line by `radius` pixels on each side, closing any gap up to twice that wide.
std::vector<std::uint8_t> Thicken(const Page& page, int radius) {
    std::vector<std::uint8_t> out(page.ink.size(), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!page.isInk(x, y)) continue;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < kWidth && ny < kHeight) out[ny * kWidth + nx] = 1;
                }
        }
    return out;
}

class PageFile : public ::testing::TestWithParam<int> {};

TEST_P(PageFile, HasFiveToFortyAreasBigEnoughToHit) {
    const Page page = ReadPage(PagePath(GetParam()));
    ASSERT_TRUE(page.ok);
    std::vector<int> sizes;
    Label(page.ink, sizes);
    int large = 0;
    for (std::size_t id = 1; id < sizes.size(); ++id) large += sizes[id] > 2000;
    EXPECT_GE(large, 5);
    EXPECT_LE(large, 40);
}

// A narrow gap in a line joins two areas that look separate. Closing all gaps of up to 6 pixels must
// not split any area into two sizeable parts; if it does, a fill would leak through that gap.
TEST_P(PageFile, NoAreaLeaksThroughANarrowGap) {
    const Page page = ReadPage(PagePath(GetParam()));
    ASSERT_TRUE(page.ok);
    std::vector<int> sizes, closedSizes;
    const std::vector<int> label = Label(page.ink, sizes);
    const std::vector<int> closed = Label(Thicken(page, 3), closedSizes);
    std::vector<int> bigPartsIn(sizes.size(), 0);
    std::vector<int> ownerOf(closedSizes.size(), 0);
    for (std::size_t i = 0; i < label.size(); ++i)
        if (closed[i]) ownerOf[closed[i]] = label[i];
    for (std::size_t part = 1; part < closedSizes.size(); ++part)
        if (closedSizes[part] > 400) ++bigPartsIn[ownerOf[part]];
    for (std::size_t id = 1; id < sizes.size(); ++id)
        EXPECT_LE(bigPartsIn[id], 1) << "area " << id << " of " << sizes[id] << " pixels has a narrow gap";
}

TEST_P(PageFile, HasNoSolidInkBlobs) {
    const Page page = ReadPage(PagePath(GetParam()));
    ASSERT_TRUE(page.ok);
    constexpr int kBlob = 12;
    // summed-area table of ink
    std::vector<int> sum((kWidth + 1) * (kHeight + 1), 0);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            sum[(y + 1) * (kWidth + 1) + x + 1] = page.isInk(x, y) + sum[y * (kWidth + 1) + x + 1] +
                                                  sum[(y + 1) * (kWidth + 1) + x] - sum[y * (kWidth + 1) + x];
    int blobs = 0;
    for (int y = 0; y + kBlob <= kHeight; ++y)
        for (int x = 0; x + kBlob <= kWidth; ++x) {
            const int inSquare = sum[(y + kBlob) * (kWidth + 1) + x + kBlob] - sum[y * (kWidth + 1) + x + kBlob] -
                                 sum[(y + kBlob) * (kWidth + 1) + x] + sum[y * (kWidth + 1) + x];
            if (inSquare == kBlob * kBlob && blobs++ == 0) ADD_FAILURE() << "solid ink at " << x << "," << y;
        }
    EXPECT_EQ(blobs, 0);
}

INSTANTIATE_TEST_SUITE_P(AllPages, PageFile, ::testing::Range(0, 26),
                         [](const ::testing::TestParamInfo<int>& info) {
                             char name[8];
                             std::snprintf(name, sizeof name, "p%04d", info.param);
                             return std::string(name);
                         });

}  // namespace
