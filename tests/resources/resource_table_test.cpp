// The embedded resources: every one the program looks up, with its size and layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

#include "pages/page_colour_table.h"
#include "platform/resource_table.h"

namespace {

// Scans the table in order and returns a pointer to the first matching entry itself, or null.
// Types are compared exactly, names without regard to case. With a name the id is ignored; with a
// null name only entries that have no name can match by id, so a named entry is not found through
// its number.
const EmbeddedResource* Find(const char* type, const char* name, int id = -1) {
    for (std::size_t i = 0; i < pintaloo_resource_count; ++i) {
        const EmbeddedResource& r = pintaloo_resources[i];
        if (std::strcmp(r.type, type) != 0) continue;
        if (name ? (r.name && strcasecmp(r.name, name) == 0) : (!r.name && r.id == id)) return &r;
    }
    return nullptr;
}

// The top byte is widened to unsigned before the shift, since a value of 0x80 or more would
// otherwise reach the sign bit of an int. The bytes 28 00 00 00 give 40.
std::uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// A view of a bitmap held in the resource data. The pixels are borrowed, not copied, and stay null
// when the data is too short for a header.
struct Bmp {
    int width = 0, height = 0, bits = 0;
    const unsigned char* pixels = nullptr;
    int stride = 0;
    // top-down coordinates
    void rgb(int x, int y, int& r, int& g, int& b) const {
        // Rows are stored bottom row first, so y = 0 of a 64-row picture reads stored row 63. Each
        // pixel's bytes lie in the order blue, green, red.
        const unsigned char* p = pixels + (height - 1 - y) * stride + x * (bits / 8);
        b = p[0], g = p[1], r = p[2];
    }
};

// Checks the file layout the platform expects and returns the picture.
Bmp ReadBmp(const unsigned char* data, std::size_t size, int bits) {
    // The checks are EXPECTs because an ASSERT needs a function returning void. A wrong header
    // field is therefore reported while the fields are still filled in; only data below 54 bytes
    // returns early.
    Bmp bmp;
    EXPECT_GE(size, 54u);
    if (size < 54) return bmp;
    EXPECT_EQ(data[0], 'B');
    EXPECT_EQ(data[1], 'M');
    EXPECT_EQ(Le32(data + 14), 40u);
    EXPECT_EQ(Le16(data + 26), 1);
    EXPECT_EQ(Le16(data + 28), bits);
    EXPECT_EQ(Le32(data + 30), 0u) << "uncompressed";
    bmp.width = int(Le32(data + 18));
    bmp.height = int(Le32(data + 22));
    EXPECT_GT(bmp.height, 0) << "bottom-up";
    bmp.bits = bits;
    // Stored rows are padded to a multiple of 4 bytes. Five pixels at 24 bits take 15 bytes, and
    // (15 + 3) / 4 * 4 makes that 16.
    bmp.stride = (bmp.width * bits / 8 + 3) / 4 * 4;
    const std::uint32_t offset = Le32(data + 10);
    EXPECT_GE(size, offset + std::size_t(bmp.stride) * bmp.height);
    bmp.pixels = data + offset;
    return bmp;
}

struct NamedBitmap {
    const char* name;
    int width, height;
};

// Some pictures hold several faces or bands: the 180 rows of TopBottomBorder are two bands of 90,
// and the 180 columns of LeftRightBorder are two of 90.
const NamedBitmap kNamedBitmaps[] = {
    {"TopBottomBorder", 1024, 180}, {"LeftRightBorder", 180, 588}, {"Titles", 196, 2496},
    {"QuitBtn", 128, 64},           {"QuitBtnDn", 128, 64},        {"InfoBtn", 128, 64},
    {"InfoBtnDn", 128, 64},         {"PrintBtn", 64, 60},          {"PrintBtnDn", 64, 60},
    {"ClearBtn", 64, 60},           {"ClearBtnDn", 64, 60},        {"UpBtn", 64, 60},
    {"UpBtnDn", 64, 60},            {"DownBtn", 64, 60},           {"DownBtnDn", 64, 60},
    {"OKButtonUp", 128, 64},        {"OKButtonDown", 128, 64},     {"DotPattern", 8, 8},
    {"IntroScr", 460, 468},         {"AboutTextFrame", 360, 360},  {"OKButtonUpAbout", 128, 70},
    {"OKButtonDownAbout", 128, 70}, {"EndingScrn", 1024, 768},     {"QuitBtnUpEnd", 128, 70},
    {"QuitBtnDnEnd", 128, 70},
};

TEST(EmbeddedResources, NamedBitmapsHaveTheirSizes) {
    for (const NamedBitmap& expected : kNamedBitmaps) {
        SCOPED_TRACE(expected.name);
        const EmbeddedResource* r = Find("BITMAP", expected.name);
        // A missing entry has to end the test here, because the next lines dereference it. The
        // size checks below let the loop go on to the remaining names.
        ASSERT_NE(r, nullptr);
        // An entry with a name carries -1 in place of a number.
        EXPECT_EQ(r->id, -1);
        const Bmp bmp = ReadBmp(r->data, r->size, 24);
        EXPECT_EQ(bmp.width, expected.width);
        EXPECT_EQ(bmp.height, expected.height);
    }
}

TEST(EmbeddedResources, PressedFacesDifferFromUpFaces) {
    const char* pairs[][2] = {{"QuitBtn", "QuitBtnDn"},       {"InfoBtn", "InfoBtnDn"},
                              {"PrintBtn", "PrintBtnDn"},     {"ClearBtn", "ClearBtnDn"},
                              {"UpBtn", "UpBtnDn"},           {"DownBtn", "DownBtnDn"},
                              {"OKButtonUp", "OKButtonDown"}, {"OKButtonUpAbout", "OKButtonDownAbout"},
                              {"QuitBtnUpEnd", "QuitBtnDnEnd"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair[0]);
        const EmbeddedResource* up = Find("BITMAP", pair[0]);
        const EmbeddedResource* down = Find("BITMAP", pair[1]);
        ASSERT_TRUE(up && down);
        // Equal sizes are required first, because memcmp reads up->size bytes from both pictures.
        ASSERT_EQ(up->size, down->size);
        EXPECT_NE(std::memcmp(up->data, down->data, up->size), 0);
    }
}

TEST(EmbeddedResources, FamilyButtonsStackTwoFaces) {
    // Each family picture is two faces of 60 by 65, one above the other, which makes the height
    // 130.
    for (int id = 91; id <= 98; ++id) {
        SCOPED_TRACE(id);
        const EmbeddedResource* r = Find("BITMAP", nullptr, id);
        ASSERT_NE(r, nullptr);
        const Bmp bmp = ReadBmp(r->data, r->size, 24);
        EXPECT_EQ(bmp.width, 60);
        EXPECT_EQ(bmp.height, 130);
    }
}

// Both faces of every shade button hold the exact table colour over their whole swatch square.
TEST(EmbeddedResources, ShadeSwatchesShowTheirTableColour) {
    // Measured inside one 64-pixel face: the swatch covers columns and rows 14 to 49.
    constexpr int kSwatchLeft = 14, kSwatchTop = 14, kSwatchSize = 36;
    for (int family = 0; family < 8; ++family)
        for (int shade = 0; shade < 28; ++shade) {
            // Ids run on through the families: family 0, shade 0 is 101 and family 7, shade 27 is
            // 101 + 196 + 27 = 324.
            const int id = 101 + 28 * family + shade;
            SCOPED_TRACE(id);
            const EmbeddedResource* r = Find("BITMAP", nullptr, id);
            ASSERT_NE(r, nullptr);
            const Bmp bmp = ReadBmp(r->data, r->size, 24);
            ASSERT_EQ(bmp.width, 128);
            ASSERT_EQ(bmp.height, 64);
            // The colour table is read from entry 1, so these 224 buttons use entries 1 to 224 and
            // entry 0 is not compared.
            const PageColour& want = PageColourTable[28 * family + shade + 1];
            // Wrong pixels are counted rather than checked one by one, so a bad button gives one
            // failure instead of up to 2 * 36 * 36 = 2592.
            int mismatches = 0;
            for (int face : {0, 64})
                for (int y = kSwatchTop; y < kSwatchTop + kSwatchSize; ++y)
                    for (int x = kSwatchLeft; x < kSwatchLeft + kSwatchSize; ++x) {
                        int red, green, blue;
                        bmp.rgb(face + x, y, red, green, blue);
                        mismatches += red != want.red || green != want.green || blue != want.blue;
                    }
            EXPECT_EQ(mismatches, 0);
        }
}

// Sizes from the sound table: sample width, stored bytes, duration in milliseconds.
struct SoundRow {
    // bytes is compared with the size of the whole resource, headers included, while ms is
    // compared with the sample data alone.
    int number, bits, bytes, ms;
};
const SoundRow kSounds[] = {
    {1, 16, 19756, 447}, {2, 16, 19830, 449}, {3, 16, 20068, 454}, {4, 16, 19916, 451}, {5, 8, 10102, 456},
    {6, 8, 9689, 437},   {7, 8, 9696, 438},   {8, 8, 10268, 464},  {9, 8, 10209, 461},  {10, 8, 9355, 422},
    {11, 8, 10271, 464}, {12, 8, 10228, 462}, {13, 8, 9854, 445},  {14, 8, 10309, 466}, {15, 8, 9314, 420},
    {16, 8, 9463, 427},  {17, 8, 10000, 452}, {18, 8, 9674, 437},  {19, 8, 9983, 451},  {20, 8, 9391, 424},
    {21, 8, 10376, 469}, {22, 8, 9732, 439},  {23, 8, 9853, 445},  {24, 8, 9936, 449},  {25, 8, 9897, 447},
    {26, 8, 9467, 427},  {27, 8, 10166, 459}, {28, 8, 9887, 446},  {29, 8, 10286, 464}, {30, 8, 10178, 460},
    {31, 8, 10260, 463}, {32, 8, 9241, 417},  {33, 8, 10196, 460}, {34, 8, 9890, 447},  {35, 16, 2234, 50},
    {36, 16, 2188, 49},  {37, 16, 18084, 409}, {38, 16, 4658, 105},
};

struct Wave {
    int channels = 0, rate = 0, bits = 0, format = 0;
    const unsigned char* data = nullptr;
    std::uint32_t dataBytes = 0;
};

Wave ReadWave(const EmbeddedResource& r) {
    Wave w;
    // 44 bytes is the smallest useful file: 12 of RIFF header, 24 for a plain format chunk and 8
    // for the data chunk's header. Anything shorter or wrongly tagged returns an empty Wave, whose
    // null data the callers test for.
    if (r.size < 44 || std::memcmp(r.data, "RIFF", 4) != 0 || std::memcmp(r.data + 8, "WAVE", 4) != 0) return w;
    EXPECT_EQ(Le32(r.data + 4), r.size - 8) << "RIFF length";
    // Walks the chunks from just behind the RIFF header, so the format and data chunks are found
    // even with other chunks between them. Unknown chunks are skipped by their length.
    for (std::size_t at = 12; at + 8 <= r.size;) {
        const std::uint32_t length = Le32(r.data + at + 4);
        const unsigned char* body = r.data + at + 8;
        if (std::memcmp(r.data + at, "fmt ", 4) == 0) {
            w.format = Le16(body), w.channels = Le16(body + 2), w.rate = int(Le32(body + 4)), w.bits = Le16(body + 14);
        } else if (std::memcmp(r.data + at, "data", 4) == 0) {
            EXPECT_LE(at + 8 + length, r.size);
            w.data = body, w.dataBytes = length;
        }
        // Chunks start at even offsets, and the pad byte is not counted in the length. A body of
        // 9311 bytes moves on by 8 + 9311 + 1 = 9320.
        at += 8 + length + (length & 1);
    }
    return w;
}

TEST(EmbeddedResources, SoundsArePcmMonoWithTheirLengths) {
    for (const SoundRow& row : kSounds) {
        SCOPED_TRACE(row.number);
        const EmbeddedResource* r = Find("WAVE", nullptr, row.number);
        ASSERT_NE(r, nullptr);
        const Wave w = ReadWave(*r);
        EXPECT_EQ(w.format, 1);
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.rate, 22050);
        EXPECT_EQ(w.bits, row.bits);
        ASSERT_NE(w.data, nullptr);
        // One channel is assumed, as checked above. For example, 2190 bytes of 16-bit data are
        // 1095 samples, or about 49.7 ms.
        const double ms = 1000.0 * w.dataBytes / (row.bits / 8) / 22050;
        EXPECT_NEAR(ms, row.ms, 10.0);
        // The resource may be one byte shorter than the table says but no longer: a row with 9689
        // accepts 9688 or 9689.
        EXPECT_LE(r->size, std::size_t(row.bytes));
        EXPECT_GE(r->size, std::size_t(row.bytes - 1));
    }
}

// Scales sample i, counted in samples and not bytes, to the range from -1 to just under 1.
// Eight-bit samples are unsigned with silence at 128, so byte 0 gives -1.0; 16-bit samples are
// signed with silence at 0.
double Sample(const Wave& w, std::uint32_t i) {
    if (w.bits == 8) return (w.data[i] - 128) / 128.0;
    return std::int16_t(Le16(w.data + 2 * i)) / 32768.0;
}

// Silence at both ends means no click when a sound starts, stops or is cut short by the next one.
TEST(EmbeddedResources, SoundsStartAndEndQuietly) {
    for (const SoundRow& row : kSounds) {
        SCOPED_TRACE(row.number);
        const EmbeddedResource* r = Find("WAVE", nullptr, row.number);
        ASSERT_NE(r, nullptr);
        const Wave w = ReadWave(*r);
        ASSERT_NE(w.data, nullptr);
        const std::uint32_t count = w.dataBytes / (w.bits / 8);
        // For an 8-bit sound this allows two levels either side of 128: 2 / 128 is 0.0156, but 3 /
        // 128 is 0.023.
        EXPECT_LT(std::abs(Sample(w, 0)), 0.02);
        // a loop runs on into its own start instead, which LoopSoundsJoinSeamlessly checks
        if (row.number != 35 && row.number != 36) {
            EXPECT_LT(std::abs(Sample(w, count - 1)), 0.05);
            double tail = 0;
            // 22050 / 200 gives 110 samples, about 5 ms.
            for (std::uint32_t i = count - std::uint32_t(w.rate / 200); i < count; ++i)
                tail = std::max(tail, std::abs(Sample(w, i)));
            EXPECT_LT(tail, 0.05) << "the last 5 ms fade to near silence";
        }
        double peak = 0;
        for (std::uint32_t i = 0; i < count; ++i) peak = std::max(peak, std::abs(Sample(w, i)));
        // Without a lower bound on the peak, a completely silent sound would pass the checks
        // above.
        EXPECT_GT(peak, 0.1) << "audible";
    }
}

// The loops repeat seamlessly: the step from the last sample back to the first is no bigger than
// the steps inside the loop.
TEST(EmbeddedResources, LoopSoundsJoinSeamlessly) {
    for (int number : {35, 36}) {
        SCOPED_TRACE(number);
        const Wave w = ReadWave(*Find("WAVE", nullptr, number));
        ASSERT_NE(w.data, nullptr);
        // Two bytes per sample, since both loops are 16-bit in kSounds.
        const std::uint32_t count = w.dataBytes / 2;
        // The sound's own largest jump is the yardstick, so the join may be as steep as the
        // waveform already is, but no steeper.
        double largestStep = 0;
        for (std::uint32_t i = 1; i < count; ++i)
            largestStep = std::max(largestStep, std::abs(Sample(w, i) - Sample(w, i - 1)));
        EXPECT_LE(std::abs(Sample(w, 0) - Sample(w, count - 1)), largestStep);
    }
}

TEST(EmbeddedResources, ClearWaveHoldsTheBytesOfSound37) {
    const EmbeddedResource* named = Find("WAVE", "CLEARWAVE");
    const EmbeddedResource* numbered = Find("WAVE", nullptr, 37);
    ASSERT_TRUE(named && numbered);
    // The comparison below covers the whole resource, header and samples alike, and needs equal
    // sizes to stay inside both.
    ASSERT_EQ(named->size, numbered->size);
    EXPECT_EQ(std::memcmp(named->data, numbered->data, named->size), 0);
}

TEST(EmbeddedResources, StringTable) {
    const std::pair<int, const char*> fixed[] = {{1, "Start Up"}, {2, "Could not start timer."}, {5, "Pintaloo"}};
    for (const auto& [id, text] : fixed) {
        const EmbeddedResource* r = Find("STRING", nullptr, id);
        ASSERT_NE(r, nullptr) << id;
        // The text is taken by its stored size, so a terminating null counted in that size would
        // make the comparison fail.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data), r->size), text);
    }
    // String 9 is held to a form and not to exact wording: under 200 bytes, on one line and
    // containing "pages".
    const EmbeddedResource* unusable = Find("STRING", nullptr, 9);
    ASSERT_NE(unusable, nullptr);
    const std::string text(reinterpret_cast<const char*>(unusable->data), unusable->size);
    EXPECT_LT(text.size(), 200u);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_NE(text.find("pages"), std::string::npos);
}

TEST(EmbeddedResources, CursorHasItsHotSpotOnThePaintedTip) {
    const EmbeddedResource* r = Find("CURSOR", "EditCursor");
    ASSERT_NE(r, nullptr);
    // The resource opens with the hot spot as two 16-bit numbers, x then y. The bitmap header
    // follows, hence the shift by 4 in both pointer and size below.
    const int hotX = Le16(r->data), hotY = Le16(r->data + 2);
    const Bmp bmp = ReadBmp(r->data + 4, r->size - 4, 32);
    ASSERT_EQ(bmp.width, 32);
    ASSERT_EQ(bmp.height, 32);
    ASSERT_LT(hotX, 32);
    ASSERT_LT(hotY, 32);
    // some opaque pixel lies within two pixels of the hot spot
    bool opaqueNear = false;
    // Looks at a 5 by 5 square around the hot spot, cut off at the picture's edges. Byte 3 of each
    // pixel is its alpha, and more than half opaque is enough.
    for (int y = hotY - 2; y <= hotY + 2; ++y)
        for (int x = hotX - 2; x <= hotX + 2; ++x)
            if (x >= 0 && y >= 0 && x < 32 && y < 32)
                opaqueNear |= bmp.pixels[(31 - y) * bmp.stride + 4 * x + 3] > 128;
    EXPECT_TRUE(opaqueNear);
}

TEST(EmbeddedResources, IconHasTransparentCornersAndAnOpaqueMiddle) {
    const EmbeddedResource* r = Find("ICON", "ZRKIcon");
    ASSERT_NE(r, nullptr);
    const Bmp bmp = ReadBmp(r->data, r->size, 32);
    ASSERT_GE(bmp.width, 32);
    // Takes top-down coordinates like Bmp::rgb, and reads the fourth byte of a 32-bit pixel.
    auto alpha = [&](int x, int y) { return bmp.pixels[(bmp.height - 1 - y) * bmp.stride + 4 * x + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(bmp.width / 2, bmp.height / 2), 255);
}

}  // namespace
