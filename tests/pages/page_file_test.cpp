/*
 * Checks how LoadPages reads and writes page files: which files it accepts, what they become in
 * memory and which bytes go back to disk. A typical test builds a file as bytes in the one-bit or
 * eight-bit form, damages or patches it, writes it into a fresh folder and loads it from there.
 * Pixels are then compared as drawn text and headers as fields or raw bytes. Some refusals and
 * short rows are also looked up in the log, which therefore has to be open before the load.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "diag/log.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "tests/pages/page_fixture.h"

namespace {

// Twelve pixels make an eight-bit row without padding and a one-bit row of 2 bytes padded to 4, so
// the pixel data takes 96 bytes in one form and 32 in the other. The drawing has no symmetry, so a
// page loaded upside down or mirrored does not compare equal.
const Art kSmall = {
    "############",
    "#....#.....#",
    "#....#.....#",
    "######.....#",
    "#.....#....#",
    "#......#...#",
    "#.......#..#",
    "############",
};

class PageFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The members are built before SetUp runs, so the temporary folder is already the working
        // directory and log.txt lands in it, where LogLines looks.
        OpenLog();
        pages.InitPalette();
        pages.AcceptPageSize(12, 8);
    }
    // Runs before the members are destroyed, so the log is closed while its folder is still in
    // place.
    void TearDown() override { CloseLogForTests(); }

    // Returns LoadCOL's result, 1 for a page taken over and 0 for a refusal. Each call overwrites
    // page.q20, so the file holds the latest bytes even when they were refused.
    int Load(const Bytes& file) {
        WriteBytes("page.q20", file);
        return pages.LoadCOL(".\\page.q20");
    }

    TempFolder folder;
    LoadPages pages;
};

TEST_F(PageFileTest, OneBitPagesOfEitherPolarityLoadToTheSameImage) {
    for (bool clearBitsOutline : {true, false}) {
        SCOPED_TRACE(clearBitsOutline);
        ASSERT_EQ(Load(OneBitFile(kSmall, clearBitsOutline)), 1);
        EXPECT_EQ(PageArt(pages), kSmall);
        EXPECT_EQ(pages.m_bmp.bmiHeader.biBitCount, 8);
        // Loading turns a one-bit page into the eight-bit form, headers included: the pixel offset
        // becomes 14 + 40 + 256 * 4 = 1078.
        EXPECT_EQ(pages.m_bmfhead.bfOffBits, 1078u);
        EXPECT_EQ(pages.m_byBit1Index, clearBitsOutline ? 225 : 0);
    }
}

TEST_F(PageFileTest, FullWidthOneBitRowsTake108BytesAndDropTheirPadding) {
    pages.AcceptPageSize(844, 588);
    const Bytes file = FullOneBitFile(true);
    // 62 is 14 + 40 bytes of headers and two colour entries of 4. A row of 844 bits needs 105.5
    // bytes and is padded to a multiple of 4, which gives 108; the 20 spare bits must not turn
    // into pixels.
    ASSERT_EQ(file.size(), 62u + 108u * 588u);
    ASSERT_EQ(Load(file), 1);
    for (int y : {0, 1, 299, 300, 586, 587})
        for (int x : {0, 1, 399, 400, 842, 843}) {
            const bool outline = x == 0 || y == 0 || x == 843 || y == 587 || x == 400 || y == 300;
            EXPECT_EQ(pages.Pixel(x, y), outline ? 0 : 225) << x << "," << y;
        }
}

TEST_F(PageFileTest, SavingAnExpandedPageWritesTheEightBitForm) {
    pages.AcceptPageSize(844, 588);
    ASSERT_EQ(Load(FullOneBitFile(false)), 1);
    ASSERT_EQ(pages.SaveBMP(".\\saved.q20"), 1);
    const Bytes saved = ReadBytes("saved.q20");
    // 1078 bytes of headers and colours, then 844 * 588 = 496272 pixels of one byte.
    ASSERT_EQ(saved.size(), 497350u);
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    std::memcpy(&file, saved.data(), 14);
    std::memcpy(&info, saved.data() + 14, 40);
    EXPECT_EQ(file.bfType, 'P' | ('G' << 8));
    EXPECT_EQ(file.bfSize, 497350u);
    EXPECT_EQ(file.bfOffBits, 1078u);
    EXPECT_EQ(info.biBitCount, 8);
    EXPECT_EQ(info.biSizeImage, 496272u);
    EXPECT_EQ(info.biClrUsed, 0u);
    EXPECT_EQ(info.biXPelsPerMeter, 2835);
    for (int i = 0; i < 256; ++i) {
        const BYTE* entry = saved.data() + 54 + 4 * i;
        EXPECT_EQ((PageColour{entry[2], entry[1], entry[0]}.red), PageColourTable[i].red) << i;
        EXPECT_EQ(entry[1], PageColourTable[i].green) << i;
        EXPECT_EQ(entry[0], PageColourTable[i].blue) << i;
    }
    LoadPages again;
    ASSERT_EQ(again.LoadCOL("saved.q20"), 1);
    EXPECT_EQ(std::memcmp(again.m_lpDib.get(), pages.m_lpDib.get(), 496272), 0);
}

TEST_F(PageFileTest, AnEightBitPageRoundTripsPixelsColoursAndMarker) {
    RGBQUAD colours[256];
    // Blue alone tells all 256 entries apart, so a swapped entry is noticed. The cast wraps i * 7:
    // entry 37 gets red 259 - 256 = 3.
    for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
    ASSERT_EQ(Load(EightBitFile({"AB..", "#CZ.", "..Y#"}, colours, 1)), 0) << "size hook refuses 4 x 3";
    pages.AcceptPageSize(4, 3);
    ASSERT_EQ(Load(EightBitFile({"AB..", "#CZ.", "..Y#"}, colours, 1)), 1);
    // Writing a pixel directly leaves the clean marker alone, so the reloaded page still counts as
    // cleared.
    pages.Pixel(3, 0) = 224;
    ASSERT_EQ(pages.SaveBMP("page.q20"), 1);

    LoadPages again;
    again.AcceptPageSize(4, 3);
    ASSERT_EQ(again.LoadCOL("page.q20"), 1);
    EXPECT_EQ(again.IsCleared(), 1);
    EXPECT_EQ(again.m_bmfhead.bfReserved2, 0x1234);
    EXPECT_EQ(again.m_bmp.bmiHeader.biClrImportant, 7u);
    EXPECT_EQ(again.Pixel(3, 0), 224);
    EXPECT_EQ(PageArt(again)[1], "#CZ.");
    for (int i = 0; i < 256; ++i) EXPECT_EQ(std::memcmp(&again.m_bmp.bmiColors[i], &colours[i], 3), 0) << i;

    again.MarkPainted();
    ASSERT_EQ(again.SaveBMP("page.q20"), 1);
    // pages still has the marker 1 from its own load, so the 0 expected next has to come from the
    // file.
    ASSERT_EQ(pages.LoadCOL("page.q20"), 1);
    EXPECT_EQ(pages.IsCleared(), 0);
}

TEST_F(PageFileTest, ABitmapFileIsRefusedWithItsLogLine) {
    Bytes file = EightBitFile(kSmall);
    file[0] = 'B';
    file[1] = 'M';
    EXPECT_EQ(Load(file), 0);
    const auto lines = LogLines();
    // The type is read low byte first: 'B' is 0x42 and 'M' is 0x4d, hence 4d42.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "LoadPages::LoadCOL : Wrong file type m_bmfhead.bfType 4d42 BFTYPE 4750"),
              lines.end());
    EXPECT_FALSE(pages.HasPage());
}

TEST_F(PageFileTest, AMissingFileIsAFailedLoad) {
    EXPECT_EQ(pages.LoadCOL(".\\SaveQZ20\\p0001.q20"), 0);
    EXPECT_FALSE(pages.HasPage());
}

TEST_F(PageFileTest, ShortRowsAreLoggedAndTheMissingPixelsAreOutline) {
    Bytes file = OneBitFile(kSmall, false);
    // Two rows of 4 bytes and one byte of the third: the bottom of the page.
    file.resize(62 + 9);
    ASSERT_EQ(Load(file), 1);
    // Rows are stored bottom up, so the 9 bytes left give art[7] and art[6] in full and 8 pixels
    // of art[5]. The rest comes out as outline.
    const Art art = PageArt(pages);
    EXPECT_EQ(art[7], kSmall[7]);
    EXPECT_EQ(art[6], kSmall[6]);
    EXPECT_EQ(art[5], "#......#####") << "the first 8 pixels came from the one byte";
    for (int y = 0; y < 5; ++y) EXPECT_EQ(art[y], "############");
    const auto lines = LogLines();
    // One row got 1 of its 4 bytes and five got none, which makes the 6 incomplete rows counted
    // below.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "LoadPages::LoadCOL : cnt 1  bytesperline 4"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "LoadPages::LoadCOL : cnt 0  bytesperline 4"), 5);
    // For the page tool, which must not call such a file whole.
    EXPECT_EQ(pages.Shortfall().missingBytes, 32u - 9u);
    EXPECT_EQ(pages.Shortfall().expectedBytes, 32u);
    EXPECT_EQ(pages.Shortfall().incompleteRows, 6);
    EXPECT_EQ(pages.Shortfall().rows, 8);
}

TEST_F(PageFileTest, AWholeFileLacksNothingAndALaterLoadForgetsAShortOne) {
    Bytes cut = EightBitFile(kSmall);
    cut.resize(cut.size() - 1);
    ASSERT_EQ(Load(cut), 1);
    EXPECT_TRUE(pages.Shortfall().IsShort());
    // The same LoadPages is used again, so a shortfall kept from the cut file would show here.
    for (const Bytes& whole : {EightBitFile(kSmall), OneBitFile(kSmall, true)}) {
        ASSERT_EQ(Load(whole), 1);
        EXPECT_FALSE(pages.Shortfall().IsShort());
        EXPECT_EQ(pages.Shortfall().incompleteRows, 0);
    }
}

TEST_F(PageFileTest, AnEightBitPageIsWrittenBackWithItsHeadersAsRead) {
    // Headers another program wrote: biSizeImage with row padding, an odd bfSize, resolution fields.
    Bytes file = EightBitFile(kSmall, nullptr, 1);
    PatchHeaders(file, [](BITMAPFILEHEADER& h, BITMAPINFOHEADER& i) {
        // bfSize becomes 1190 and biSizeImage 112, while the pixels take only 96 bytes. Both
        // values must be accepted and written back as read, not computed anew by the save.
        h.bfSize = 1078 + 12 * 8 + 16;
        h.bfReserved2 = 0xBEEF;
        i.biSizeImage = 12 * 8 + 16;
        i.biXPelsPerMeter = 3780;
        i.biYPelsPerMeter = 3779;
        i.biClrUsed = 256;
        i.biClrImportant = 200;
    });
    file[54 + 4 * 17 + 3] = 0x5A;  // a reserved byte of the colour table
    ASSERT_EQ(Load(file), 1);
    pages.MarkPainted();
    ASSERT_EQ(pages.SaveBMP("page.q20"), 1);
    const Bytes saved = ReadBytes("page.q20");
    ASSERT_GE(saved.size(), 1078u);
    for (std::size_t i = 0; i < 1078; ++i) {
        // Bytes 6 and 7 are bfReserved1, which was 1 in the file and is 0 once the page is marked
        // painted.
        if (i == 6 || i == 7) continue;  // the clean marker
        EXPECT_EQ(saved[i], file[i]) << "header byte " << i;
    }
    EXPECT_EQ(saved[6], 0);
    EXPECT_EQ(saved[7], 0);
    // The saved file ends after the 96 pixels: the 16 extra bytes that the headers claim are not
    // written.
    EXPECT_EQ(Bytes(saved.begin() + 1078, saved.end()), Bytes(file.begin() + 1078, file.begin() + 1078 + 96));
}

TEST_F(PageFileTest, ShortEightBitPixelDataLeavesOutline) {
    Bytes file = EightBitFile(kSmall);
    // Two whole rows and 5 bytes of the third arrive, 29 of 96. The row at art[5] keeps its first
    // 5 pixels and outline fills the other 7.
    file.resize(1078 + 12 * 2 + 5);
    ASSERT_EQ(Load(file), 1);
    const Art art = PageArt(pages);
    EXPECT_EQ(art[7], kSmall[7]);
    EXPECT_EQ(art[6], kSmall[6]);
    EXPECT_EQ(art[5], "#....#######");
    EXPECT_EQ(art[0], "############");
    EXPECT_EQ(pages.Shortfall().missingBytes, 96u - 29u);
    EXPECT_EQ(pages.Shortfall().incompleteRows, 6);
}

// One way to spoil a file: oneBit picks the form of the undamaged file, and damage then edits its
// bytes.
struct Malformed {
    const char* name;
    bool oneBit;
    std::function<void(Bytes&)> damage;
};

void Headers(Bytes& file, const std::function<void(BITMAPFILEHEADER&, BITMAPINFOHEADER&)>& change) {
    PatchHeaders(file, change);
}

TEST_F(PageFileTest, MalformedHeadersAreRefusedAndTheCurrentPageStaysWhole) {
    // Each case damages one thing in an otherwise good file, so its refusal points at one check.
    // Some values sit at a limit: an image size of 95 is one below 12 * 8, and 200 colour entries
    // end at byte 854 instead of 1078. The width 0x7FFFFFFC is a multiple of 4, but times the
    // height of 8 it no longer fits in 32 bits.
    const std::vector<Malformed> cases = {
        {"info header size", false, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biSize = 12; }); }},
        {"info header size 124", false, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biSize = 124; }); }},
        {"bit depth 4", false, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biBitCount = 4; }); }},
        {"bit depth 24", false, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biBitCount = 24; }); }},
        {"compressed", false, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biCompression = 1; }); }},
        {"negative height", false, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biHeight = -8; }); }},
        {"short image size", false, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biSizeImage = 95; }); }},
        {"width not a multiple of 4", false, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biWidth = 10; }); }},
        {"other page size", false, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biHeight = 12; }); }},
        {"huge page", true, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biWidth = 0x7FFFFFFC; }); }},
        {"short colour table", false, [](Bytes& f) { f.resize(14 + 40 + 200 * 4); }},
        {"colour table in use shorter", false, [](Bytes& f) { Headers(f, [](auto&, auto& i) { i.biClrUsed = 16; }); }},
        {"one-bit colour table missing", true, [](Bytes& f) { f.resize(14 + 40 + 4); }},
        {"pixel offset past the end", true, [](Bytes& f) { Headers(f, [](auto& h, auto&) { h.bfOffBits = 100000; }); }},
        {"pixel offset inside the headers", true, [](Bytes& f) { Headers(f, [](auto& h, auto&) { h.bfOffBits = 20; }); }},
        {"eight-bit pixel offset moved", false, [](Bytes& f) { Headers(f, [](auto& h, auto&) { h.bfOffBits = 1100; }); }},
        {"shorter than a file header", false, [](Bytes& f) { f.resize(9); }},
        {"headers cut short", true, [](Bytes& f) { f.resize(30); }},
    };
    const Art good = {"A...........", "............", "............", "............",
                      "............", "............", "...........B", "############"};
    // A page unlike kSmall is in place first, so a load that took over even part of a refused file
    // would show in the comparisons.
    ASSERT_EQ(Load(EightBitFile(good, nullptr, 1)), 1);
    const BITMAPFILEHEADER goodFile = pages.m_bmfhead;
    const PageBitmapInfo goodInfo = pages.m_bmp;
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = c.oneBit ? OneBitFile(kSmall, true) : EightBitFile(kSmall);
        c.damage(file);
        EXPECT_EQ(Load(file), 0);
        EXPECT_FALSE(pages.RefusalReason().empty());
        EXPECT_EQ(PageArt(pages), good);
        EXPECT_EQ(std::memcmp(&pages.m_bmfhead, &goodFile, sizeof goodFile), 0);
        EXPECT_EQ(std::memcmp(&pages.m_bmp, &goodInfo, sizeof goodInfo), 0);
    }
}

TEST_F(PageFileTest, ARefusedTypeLeavesTheFileHeaderForTheNextSave) {
    ASSERT_EQ(Load(EightBitFile(kSmall, nullptr, 1)), 1);
    Bytes bitmap = EightBitFile(kSmall);
    // Had the refused header been kept, the save below would write type BM and offset 54, and the
    // last load would fail.
    PatchHeaders(bitmap, [](auto& h, auto&) { h.bfType = 'B' | ('M' << 8); h.bfOffBits = 54; });
    ASSERT_EQ(Load(bitmap), 0);
    ASSERT_EQ(pages.SaveBMP("kept.q20"), 1);
    LoadPages again;
    again.AcceptPageSize(12, 8);
    ASSERT_EQ(again.LoadCOL("kept.q20"), 1);
    EXPECT_EQ(PageArt(again), kSmall);
    EXPECT_EQ(again.IsCleared(), 1);
}

TEST_F(PageFileTest, NothingIsSavedWithoutAPage) {
    EXPECT_EQ(pages.SaveBMP("page.q20"), 0);
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_EQ(entry.path().filename(), "log.txt") << "nothing but the log is written";
}

TEST_F(PageFileTest, AFailedSaveKeepsTheOldFile) {
    ASSERT_EQ(Load(EightBitFile(kSmall)), 1);
    const Bytes before = ReadBytes("page.q20");
    pages.Pixel(1, 1) = 3;

    // The temporary file cannot be created (root writes into a read-only folder all the same).
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(".", 0555), 0);
        EXPECT_EQ(pages.SaveBMP("page.q20"), 0);
        chmod(".", 0755);
        EXPECT_EQ(ReadBytes("page.q20"), before);
    }
    // Something planted at the name older saves used is no obstacle, and is not written through.
    std::filesystem::create_directory("page.q20.tmp");
    EXPECT_EQ(pages.SaveBMP("page.q20"), 1);
    EXPECT_TRUE(std::filesystem::is_empty("page.q20.tmp"));
    std::filesystem::remove("page.q20.tmp");
    // The save above went through, so the original bytes are put back for the next comparison with
    // before.
    ASSERT_EQ(Load(EightBitFile(kSmall)), 1);
    pages.Pixel(1, 1) = 3;

    // The disk fills up half way through the pixels.
    signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit drops, which the process may raise again itself. 1100 bytes hold the
    // 1078 of headers and colours and 22 of the 96 pixels. With SIGXFSZ ignored, the write beyond
    // that fails instead of ending the program.
    small.rlim_cur = 1100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = pages.SaveBMP("page.q20");
    // Restored before the checks, because the limit applies to every file this process writes.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBytes("page.q20"), before);
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "temporary file left: " << entry.path();

    EXPECT_EQ(pages.SaveBMP("page.q20"), 1);
    EXPECT_NE(ReadBytes("page.q20"), before);
}

TEST_F(PageFileTest, TheCleanMarkerFollowsClearAndFill) {
    ASSERT_EQ(Load(EightBitFile(kSmall, nullptr, 7)), 1);
    EXPECT_NE(pages.IsCleared(), 0) << "any value but 0 counts as clean";
    pages.MarkPainted();
    EXPECT_EQ(pages.IsCleared(), 0);
    pages.MarkCleared();
    EXPECT_EQ(pages.IsCleared(), 1);
}

}  // namespace
