// Embedded resources: lookup by name in any case and by number, missing names and types, bitmaps,
// cursors and icons decoded from BMP data (and malformed data refused), string-table texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/cursor.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/resources/resource_store.h"
#include "platform/platform.h"

namespace {

// Builds small BMP files in memory, lists them in a resource table and reads them back through the
// Windows-style resource calls. The byte writers and MakeBmp produce the data, Table() points
// entries at the constants, and the fixture installs that table for each test and removes it
// afterwards. Tests then look up entries, decode images and compare the pixels with those that
// went in. The malformed cases start mostly from a good file with a field or two overwritten by
// the same byte writers.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// Writes the low byte first, as BMP fields need: 0x01020304 is stored as 04 03 02 01. The four
// bytes must already exist in the vector.
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP file of 24 or 32 bits; pixels are 0xAARRGGBB, top row first.
std::vector<std::uint8_t> MakeBmp(int width, int height, int bits, bool topDown, const std::vector<std::uint32_t>& pixels) {
    // BMP rows are padded to a multiple of four bytes: 3 pixels of 24 bits take 9 bytes, so the
    // stride is 12.
    const std::size_t stride = (static_cast<std::size_t>(width) * bits / 8 + 3) / 4 * 4;
    // The 54 bytes are a 14-byte file header and a 40-byte info header, so a 3 x 2 file of 24 bits
    // has 54 + 24 = 78. Fields not set below stay 0, which among other things marks the pixels as
    // uncompressed.
    std::vector<std::uint8_t> file(54 + stride * height, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<std::uint32_t>(file.size()));
    Put32(file, 10, 54);
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<std::uint32_t>(width));
    // A negative height marks rows stored top first. For 2 rows the cast gives 0xFFFFFFFE, the
    // same 32 bits as -2.
    Put32(file, 22, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(file, 26, 1);
    Put16(file, 28, static_cast<std::uint32_t>(bits));
    for (int y = 0; y < height; ++y) {
        // Bottom-up files hold the last row first: with height 2, picture row 0 goes to stored row
        // 1.
        const int stored = topDown ? y : height - 1 - y;
        std::uint8_t* row = file.data() + 54 + stride * stored;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
            std::uint8_t* out = row + static_cast<std::size_t>(x) * (bits / 8);
            // Channels go out as blue, green, red, then alpha if there are 32 bits. In a 24-bit
            // file the alpha of the input is dropped.
            out[0] = static_cast<std::uint8_t>(p);
            out[1] = static_cast<std::uint8_t>(p >> 8);
            out[2] = static_cast<std::uint8_t>(p >> 16);
            if (bits == 32) out[3] = static_cast<std::uint8_t>(p >> 24);
        }
    }
    return file;
}

// All colour bytes differ, so a swapped channel, row or column shows up in the comparison. The
// constants below are built from this one at start-up in order of definition, so it has to stay
// above them.
const std::vector<std::uint32_t> kPixels = {0xFF102030, 0xFF405060, 0xFF708090,   // top row
                                            0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203};  // bottom row
const std::vector<std::uint8_t> kFrame = MakeBmp(3, 2, 24, false, kPixels);
const std::vector<std::uint8_t> kTopDown = MakeBmp(3, 2, 32, true, kPixels);
const std::vector<std::uint8_t> kCursor = [] {
    // Two 16-bit numbers, low byte first, placed ahead of the BMP data.
    std::vector<std::uint8_t> data = {5, 0, 1, 0};  // hot spot (5, 1)
    const std::vector<std::uint8_t> bmp = MakeBmp(8, 2, 32, false, std::vector<std::uint32_t>(16, 0x80FF0000));
    data.insert(data.end(), bmp.begin(), bmp.end());
    return data;
}();
// Alpha differs between the pixels: the second one is fully transparent, so losing the alpha
// channel would be noticed.
const std::vector<std::uint8_t> kIcon = MakeBmp(2, 2, 32, false, {0xFF000001, 0x00000002, 0xFF000003, 0xFF000004});
const std::vector<std::uint8_t> kWave = {'R', 'I', 'F', 'F'};
const char kStartUp[] = "Start Up";
const char kLong[] = "All pages are missing or damaged.";

// Entries have either a name and the number -1, or a null name and a number. They point into the
// constants above without copying. String sizes leave out the terminating zero, so readers must go
// by the size.
std::vector<EmbeddedResource> Table() {
    return {
        {"BITMAP", "TopBottomBorder", -1, kFrame.data(), kFrame.size()},
        {"BITMAP", "TopDown", -1, kTopDown.data(), kTopDown.size()},
        {"BITMAP", nullptr, 7, kFrame.data(), kFrame.size()},
        {"WAVE", nullptr, 1, kWave.data(), kWave.size()},
        {"CURSOR", "EditCursor", -1, kCursor.data(), kCursor.size()},
        {"ICON", "ZRKIcon", -1, kIcon.data(), kIcon.size()},
        {"STRING", nullptr, 1, reinterpret_cast<const unsigned char*>(kStartUp), sizeof kStartUp - 1},
        {"STRING", nullptr, 9, reinterpret_cast<const unsigned char*>(kLong), sizeof kLong - 1},
    };
}

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::core::SetResourceTable(table_.data(), table_.size()); }
    // The installed table belongs to the fixture, so it is withdrawn before the fixture is
    // destroyed.
    void TearDown() override { platform::core::SetResourceTable(nullptr, 0); }
    std::vector<EmbeddedResource> table_ = Table();
};

TEST_F(ResourcesTest, FoundByNameInAnyCaseOrByNumber) {
    HMODULE module = GetModuleHandleA(nullptr);
    ASSERT_NE(module, nullptr);
    struct Case {
        LPCSTR name;
        LPCSTR type;
        std::size_t size;
    } cases[] = {
        {"TopBottomBorder", "BITMAP", kFrame.size()},
        {"topbottomborder", RT_BITMAP, kFrame.size()},
        {"TOPBOTTOMBORDER", "bitmap", kFrame.size()},
        {MAKEINTRESOURCEA(7), RT_BITMAP, kFrame.size()},
        {"#7", "BITMAP", kFrame.size()},
        {MAKEINTRESOURCEA(1), "WAVE", kWave.size()},
        {MAKEINTRESOURCEA(1), "wave", kWave.size()},
        {"editcursor", "CURSOR", kCursor.size()},
        {MAKEINTRESOURCEA(1), RT_STRING, sizeof kStartUp - 1},
    };
    for (const Case& c : cases) {
        HRSRC found = FindResourceA(module, c.name, c.type);
        ASSERT_NE(found, nullptr);
        HGLOBAL loaded = LoadResource(module, found);
        ASSERT_NE(loaded, nullptr);
        EXPECT_NE(LockResource(loaded), nullptr);
        EXPECT_EQ(SizeofResource(module, found), c.size);
    }
    // The locked pointer is the embedded data itself, not a copy.
    EXPECT_EQ(LockResource(LoadResource(module, FindResourceA(module, MAKEINTRESOURCEA(1), "WAVE"))),
              static_cast<const void*>(kWave.data()));
}

TEST_F(ResourcesTest, MissingNamesAndTypesGiveNullAndTheirCodes) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
        DWORD error;
    } cases[] = {
        {"NoSuchBitmap", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"TopBottomBorde", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"topbottomborders", RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(39), "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(8), RT_BITMAP, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"TopBottomBorder", "WAVE", ERROR_RESOURCE_NAME_NOT_FOUND},
        {"TopBottomBorder", "MIDI", ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"TopBottomBorder", MAKEINTRESOURCEA(10), ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"#x", "BITMAP", ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const Case& c : cases) {
        // Cleared first so that a code left by the previous case cannot pass for this one.
        SetLastError(0);
        EXPECT_EQ(FindResourceA(nullptr, c.name, c.type), nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
    int notAResource = 0;
    EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&notAResource)), nullptr);
    EXPECT_EQ(LockResource(&notAResource), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(LoadImageA(nullptr, "NoSuchBitmap", IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE), nullptr);
    EXPECT_EQ(LoadImageA(nullptr, MAKEINTRESOURCEA(99), IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE), nullptr);
}

TEST_F(ResourcesTest, BitmapsLoadAtTheirOwnSizeBottomUpOrTopDown) {
    for (LPCSTR name : {"TopBottomBorder", "topdown"}) {
        auto* bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
        ASSERT_NE(bitmap, nullptr) << name;
        BITMAP info{};
        ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, 3);
        EXPECT_EQ(info.bmHeight, 2);
        for (std::size_t i = 0; i < kPixels.size(); ++i) {
            // A loaded bitmap has its top byte cleared, so 0xFF102030 is expected as 0x102030,
            // even from the 32-bit file that stores alpha. Comparing in picture order also proves
            // that both row orders end up top row first.
            EXPECT_EQ(bitmap->surface.pixels[i], kPixels[i] & 0x00FFFFFFu) << name << " pixel " << i;
        }
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

TEST_F(ResourcesTest, MalformedBitmapsGiveNull) {
    // Works on a fresh copy of the good file, so each case carries just its own damage.
    auto spoiled = [](auto change) {
        std::vector<std::uint8_t> data = kFrame;
        change(data);
        return data;
    };
    // The cuts leave 13 bytes, less than a file header; 54 bytes, headers without pixels; and 77
    // of 78 bytes, one short of the last row. The height 0x80000000 has no positive counterpart in
    // 32 bits, so a decoder must not simply negate it.
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        std::vector<std::uint8_t>(kFrame.begin(), kFrame.begin() + 13),
        std::vector<std::uint8_t>(kFrame.begin(), kFrame.begin() + 54),
        std::vector<std::uint8_t>(kFrame.begin(), kFrame.end() - 1),
        std::vector<std::uint8_t>(200, 0xA5),
        spoiled([](auto& d) { d[0] = 'P'; d[1] = 'G'; }),
        spoiled([](auto& d) { Put32(d, 10, 0xFFFFFFF0u); }),         // pixels beyond the end
        spoiled([](auto& d) { Put32(d, 10, 20); }),                  // pixels inside the header
        spoiled([](auto& d) { Put32(d, 14, 0x7FFFFFFF); }),          // header larger than the file
        spoiled([](auto& d) { Put32(d, 14, 12); }),                  // old short header
        spoiled([](auto& d) { Put32(d, 18, 0); }),                   // no width
        spoiled([](auto& d) { Put32(d, 22, 0); }),                   // no height
        spoiled([](auto& d) { Put32(d, 18, 0x7FFFFFFF); }),          // width whose rows overflow
        spoiled([](auto& d) { Put32(d, 22, 0x80000000u); }),         // most negative height
        spoiled([](auto& d) { Put16(d, 28, 16); }),                  // unsupported depth
        spoiled([](auto& d) { Put16(d, 28, 8); Put32(d, 46, 300); }), // colour table beyond 256
        spoiled([](auto& d) { Put32(d, 30, 1); }),                   // compressed
        spoiled([](auto& d) { Put16(d, 26, 2); }),                   // two planes
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        const EmbeddedResource entry{"BITMAP", "Bad", -1, bad[i].data(), bad[i].size()};
        // Replaces the fixture's table with a single entry, so the load can find nothing but the
        // damaged data.
        platform::core::SetResourceTable(&entry, 1);
        EXPECT_EQ(LoadImageA(nullptr, "Bad", IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE), nullptr) << "case " << i;
    }
}

TEST_F(ResourcesTest, CursorsAndIcons) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(wait, nullptr);
    // Asking twice must give the same handle, not a second cursor.
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow) << "system cursors are shared";
    EXPECT_TRUE(arrow->system);
    EXPECT_EQ(wait->which, platform::SystemCursor::Wait);

    HCURSOR edit = LoadCursorA(GetModuleHandleA(nullptr), "EditCursor");
    ASSERT_NE(edit, nullptr);
    // FindCursor returns the cursor while its handle is live and null otherwise, which is how the
    // checks below tell destroyed from kept.
    EXPECT_EQ(platform::core::FindCursor(edit), edit);
    EXPECT_FALSE(edit->system);
    EXPECT_EQ(edit->image.width, 8);
    EXPECT_EQ(edit->image.height, 2);
    EXPECT_EQ(edit->image.hotX, 5);
    EXPECT_EQ(edit->image.hotY, 1);
    // Unlike bitmaps, cursor and icon images keep their top byte.
    EXPECT_EQ(edit->image.pixels[0], 0x80FF0000u) << "alpha kept";

    HICON icon = LoadIconA(nullptr, "zrkicon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->image.pixels[0], 0xFF000001u);
    EXPECT_EQ(icon->image.pixels[1], 0x00000002u);

    EXPECT_EQ(LoadCursorA(nullptr, "NoCursor"), nullptr);
    EXPECT_EQ(LoadIconA(nullptr, "EditCursor"), nullptr) << "a cursor is no icon";

    EXPECT_TRUE(DestroyCursor(edit));
    EXPECT_EQ(platform::core::FindCursor(edit), nullptr);
    // The first call ended the handle, so a second one is refused.
    EXPECT_FALSE(DestroyCursor(edit));
    // Destroying a system cursor reports success but changes nothing, since other users share the
    // handle.
    EXPECT_TRUE(DestroyCursor(arrow));
    EXPECT_EQ(platform::core::FindCursor(arrow), arrow) << "system cursors are kept";
    // Icons are released through the same call as cursors.
    EXPECT_TRUE(DestroyCursor(icon));
    int notACursor = 0;
    EXPECT_EQ(platform::core::FindCursor(reinterpret_cast<HCURSOR>(&notACursor)), nullptr);
}

TEST_F(ResourcesTest, LoadStringCopiesAndCutsTheText) {
    // The size counts the terminating zero and the returned length does not: size 6 leaves room
    // for "Start" and its zero, giving 5, and size 1 leaves an empty text and 0. An unknown id
    // such as 3 also gives an empty, terminated text.
    struct Case {
        UINT id;
        int size;
        const char* text;
        int length;
    } cases[] = {
        {1, 511, "Start Up", 8},
        {1, 6, "Start", 5},
        {1, 1, "", 0},
        {9, 511, kLong, static_cast<int>(sizeof kLong - 1)},
        {3, 511, "", 0},
    };
    for (const Case& c : cases) {
        char buffer[512];
        // The filler makes stray writes visible. Sizes go up to 511 in a buffer of 512, so the
        // byte just past the allowed part can be checked in every case.
        std::memset(buffer, 'Z', sizeof buffer);
        EXPECT_EQ(LoadStringA(nullptr, c.id, buffer, c.size), c.length) << c.id << "/" << c.size;
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(buffer[c.size], 'Z') << "nothing written past the buffer";
    }
}

}  // namespace
