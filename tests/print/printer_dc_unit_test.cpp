// Printer contexts and the document calls, with the recording printers and no program.
#include <gtest/gtest.h>

#include <string>

#include "platform/null/recording_printers.h"
#include "platform/platform.h"
#include "platform/print.h"
#include "platform/print/paper.h"
#include "platform/print/pdf_document.h"

namespace {

using platform::headless::RecordingPrinters;
using platform::print::Paper;

// Sheet sizes and margins are in hundredths of a millimetre, so 21000 x 29700 is 210 x 297 mm. At
// 300 dpi that gives 21000 * 300 / 2540 = 2480.3 and 29700 * 300 / 2540 = 3507.9, which the cases
// below expect cut down to 2480 and 3507.
constexpr Paper kA4{21000, 29700, 0, 0, 0, 0};
// Four different margins, so that a swapped side shows up in the expected offsets. They stand in
// the order left, right, top, bottom.
constexpr Paper kA4WithMargins{21000, 29700, 500, 300, 400, 600};

struct AreaCase {
    const char* name;
    Paper paper;
    bool landscape;
    platform::print::PrintableArea expected;
};

// GoogleTest finds this overload by argument lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

class Area : public ::testing::TestWithParam<AreaCase> {};

TEST_P(Area, IsThePrintableSheetAt300Dpi) {
    const AreaCase& c = GetParam();
    const auto got = platform::print::AreaOf(c.paper, c.landscape);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.offsetX, c.expected.offsetX);
    EXPECT_EQ(got.offsetY, c.expected.offsetY);
}

// With margins, the portrait width is (21000 - 500 - 300) * 300 / 2540 = 2385 and the left offset
// 500 * 300 / 2540 = 59. Landscape turns the margins with the sheet: the top one (400, 47 dots)
// becomes the left offset and the right one (300, 35 dots) the top offset.
INSTANTIATE_TEST_SUITE_P(, Area,
                         ::testing::Values(AreaCase{"A4Portrait", kA4, false, {2480, 3507, 0, 0}},
                                           AreaCase{"A4Landscape", kA4, true, {3507, 2480, 0, 0}},
                                           AreaCase{"MarginsPortrait", kA4WithMargins, false, {2385, 3389, 59, 47}},
                                           AreaCase{"MarginsLandscape", kA4WithMargins, true, {3389, 2385, 47, 35}}),
                         [](const auto& info) { return std::string(info.param.name); });

class PrinterDc : public ::testing::Test {
protected:
    void SetUp() override {
        printers.SetPrinters({{{"laser", "Laser", true}, kA4}});
        // The service is registered by address, so TearDown must unregister it before this
        // fixture's member is destroyed.
        platform::print::SetPrintService(&printers);
    }
    void TearDown() override {
        if (request.hDC) DeleteDC(request.hDC);
        if (request.hDevMode) GlobalFree(request.hDevMode);
        if (request.hDevNames) GlobalFree(request.hDevNames);
        platform::print::SetPrintService(nullptr);
    }
    // Clearing the request first also drops handles that an earlier TearDown has freed, so they
    // are not freed twice. PD_RETURNDEFAULT shows no dialog and requires both global handles to be
    // null on entry.
    HDC DefaultDc() {
        request = PRINTDLGA{};
        request.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        EXPECT_TRUE(PrintDlgA(&request));
        return request.hDC;
    }
    // wDeviceOffset counts characters from the start of the DEVNAMES block. The name is copied out
    // before the block is unlocked.
    std::string Device() {
        const auto* names = static_cast<const char*>(GlobalLock(request.hDevNames));
        std::string device = names + reinterpret_cast<const DEVNAMES*>(names)->wDeviceOffset;
        GlobalUnlock(request.hDevNames);
        return device;
    }
    RecordingPrinters printers;
    PRINTDLGA request{};
};

TEST_F(PrinterDc, TheDefaultPassNamesTheDefaultPrinterOrThePdfFile) {
    ASSERT_NE(DefaultDc(), nullptr);
    EXPECT_EQ(Device(), "laser");
    TearDown();
    printers.SetPrinters({});
    // TearDown removed the service, so SetUp has to install it again. That also brings the laser
    // back, which is why the list is emptied once more afterwards.
    SetUp();
    printers.SetPrinters({});
    ASSERT_NE(DefaultDc(), nullptr);
    EXPECT_EQ(Device(), "PDF file");
}

TEST_F(PrinterDc, ResetToLandscapeTurnsThePrintableArea) {
    HDC hdc = DefaultDc();
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2480);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3507);
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(request.hDevMode));
    // A DEVMODE member counts only when its dmFields bit is set.
    mode->dmFields |= DM_ORIENTATION;
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    // The block stays locked across this call because mode points into it. The handle is
    // unchanged, so TearDown still deletes the right context.
    EXPECT_EQ(ResetDCA(hdc, mode), hdc);
    GlobalUnlock(request.hDevMode);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 3507);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 2480);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 300);
}

// These calls return a positive value on success and zero or less on failure. The refused calls
// must also leave the state alone: after the early EndDoc, the page and the document can still be
// ended normally.
TEST_F(PrinterDc, CallsOutOfOrderFailAndAWholeDocumentIsDeliveredOnce) {
    HDC hdc = DefaultDc();
    DOCINFOA doc{20, "title", nullptr, nullptr, 0};
    EXPECT_LE(StartPage(hdc), 0) << "no document yet";
    EXPECT_LE(EndPage(hdc), 0);
    EXPECT_LE(EndDoc(hdc), 0);
    ASSERT_GT(StartDocA(hdc, &doc), 0);
    EXPECT_LE(StartDocA(hdc, &doc), 0) << "one document at a time";
    ASSERT_GT(StartPage(hdc), 0);
    RECT r{10, 20, 30, 40};
    FillRect(hdc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_LE(EndDoc(hdc), 0) << "a page is still open";
    ASSERT_GT(EndPage(hdc), 0);
    ASSERT_GT(EndDoc(hdc), 0);
    const auto documents = printers.Documents();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].title, "title");
    EXPECT_EQ(documents[0].printer, "laser");
    ASSERT_EQ(documents[0].pages.size(), 1u);
    const platform::core::Surface& page = documents[0].pages[0];
    // Pixels are indexed as y * width + x. FillRect leaves out the right and bottom edges, so (10,
    // 20) is black while (30, 20) stays white.
    EXPECT_EQ(page.pixels[20 * page.width + 10], 0u);
    EXPECT_EQ(page.pixels[19 * page.width + 10], 0x00FFFFFFu) << "paper starts white";
    EXPECT_EQ(page.pixels[20 * page.width + 30], 0x00FFFFFFu);
}

TEST_F(PrinterDc, ASheetTooLargeToHoldFailsItsPageInsteadOfTheProgram) {
    // A 2 m square sheet is 23622 dots a side at 300 dpi, about 558 million pixels. The document
    // still starts; the failure comes with the page.
    printers.SetPrinters({{{"plotter", "Plotter", true}, Paper{200000, 200000, 0, 0, 0, 0}}});
    HDC hdc = DefaultDc();
    DOCINFOA doc{20, "big", nullptr, nullptr, 0};
    ASSERT_GT(StartDocA(hdc, &doc), 0);
    EXPECT_LE(StartPage(hdc), 0);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
}

TEST_F(PrinterDc, OtherContextsAndNullAreRefused) {
    HDC memory = CreateCompatibleDC(nullptr);
    DOCINFOA doc{20, "x", nullptr, nullptr, 0};
    EXPECT_LE(StartDocA(memory, &doc), 0);
    EXPECT_LE(StartDocA(nullptr, &doc), 0);
    EXPECT_EQ(ResetDCA(memory, nullptr), nullptr);
    DeleteDC(memory);
    EXPECT_FALSE(PrintDlgA(nullptr));
}

TEST(PdfDocument, IsOneLandscapePagePerPageOfTheSheet) {
    platform::print::Document document;
    document.title = "Math Pintaloo: Printing";
    document.paper = kA4;
    document.landscape = true;
    platform::core::Surface page;
    page.width = 3507;
    page.height = 2480;
    page.pixels.assign(static_cast<std::size_t>(page.width) * page.height, 0x00FFFFFFu);
    document.pages.push_back(page);
    std::string pdf;
    ASSERT_TRUE(platform::print::RenderPdf(document, &pdf));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
    // The page box is in points of 1/72 inch and comes from the paper, not the pixels: 29700 * 72
    // / 2540 = 841.89, whereas 3507 pixels would give 841.68.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 841.889764 595.275591 ]"), std::string::npos);
}

}  // namespace
