// The print job on the headless program: what reaches the printer, what the log says, and that the
// screen, the page and the input come back as they were.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/window/message_box.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "tests/print/print_fixture.h"

namespace print_test {
namespace {

// Where the framed picture must lie on the 4800 x 3600 sheet, in printer pixels. It is centred:
// (4800 - 3600) / 2 = 600 from the left and (3600 - 2508) / 2 = 546 from the top.
constexpr int kLeft = 600, kTop = 546, kWidth = 3600, kHeight = 2508;
constexpr std::uint32_t kWhitePixel = 0x00FFFFFF, kBlackPixel = 0;

// Pixels lie row by row from the top with no padding. Nothing checks the range, so x and y must be
// inside the page.
std::uint32_t At(const platform::core::Surface& page, int x, int y) { return page.pixels[y * page.width + x]; }

// Puts a palette entry into the form of a surface pixel, red in the high byte and blue in the low
// one, so the two can be compared directly.
std::uint32_t ColourOf(BYTE index) {
    const RGBQUAD& c = LoadPages::Instance().m_bmp.bmiColors[index];
    return (std::uint32_t{c.rgbRed} << 16) | (std::uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
}

// The middle of the run of printer pixels that show column (or row) c of the framed picture.
int PrinterPixel(int c, int start, int length, int sourceLength) {
    // The half aims at the middle of the run, away from its edges, where rounding decides which
    // column shows. With 3600 pixels for 856 columns each is about 4.2 wide: column 0 gives 600 +
    // 2 = 602, column 5 gives 623 and column 6 gives 627.
    return start + static_cast<int>((c + 0.5) * length / sourceLength);
}

// ForEachDc takes a plain function and a pointer, so the lambda captures nothing and reaches the
// count through its second argument.
int PrinterContexts() {
    int count = 0;
    platform::core::ForEachDc(
        [](HDC__* dc, void* counter) {
            if (dc->type == HDC__::Type::Printer) ++*static_cast<int*>(counter);
        },
        &count);
    return count;
}

class PrintJob : public PrintTest {};

// A sheet-sized surface per print would soon fill the memory of a long afternoon's colouring.
TEST_F(PrintJob, NoPrinterContextOutlivesAPrintOrACancel) {
    StartWith({{{"big", "Big printer", true}, kBigSheet}});
    OpenDialog();
    EXPECT_EQ(PrinterContexts(), 0) << "the silent default pass's context is gone once the dialog is up";
    Press(VK_RETURN);
    EXPECT_EQ(PrinterContexts(), 0);
    // A cancelled dialog takes another way out than a finished job, so it is checked for a
    // leftover context as well.
    OpenDialog();
    Press(VK_ESCAPE);
    EXPECT_EQ(PrinterContexts(), 0);
}

TEST_F(PrintJob, TheDefaultPrinterGetsOneLandscapePageWithTheFramedPictureCentred) {
    StartWith({{{"big", "Big printer", true}, kBigSheet}});
    const POINT filled = FillablePoint();
    ClickPage(filled);
    LoadPages& pages = LoadPages::Instance();
    // A copy, not a pointer: the page is compared with it after the print. The page holds one
    // palette index per byte, 844 to a row and 588 rows.
    const std::vector<BYTE> pageBefore(pages.m_lpDib.get(), pages.m_lpDib.get() + 844 * 588);
    const std::vector<std::uint32_t> screenBefore = PageOnScreen();

    OpenDialog();
    Press(VK_RETURN);

    const std::vector<Document> documents = Printers().Documents();
    ASSERT_EQ(documents.size(), 1u);
    const Document& document = documents[0];
    EXPECT_EQ(document.printer, "big");
    EXPECT_EQ(document.title, "Math Pintaloo: Printing");
    EXPECT_TRUE(document.landscape);
    ASSERT_EQ(document.pages.size(), 1u);
    const platform::core::Surface& sheet = document.pages[0];
    ASSERT_EQ(sheet.width, 4800);
    ASSERT_EQ(sheet.height, 3600);

    // The frame's outer edge on all four sides, with white paper just outside it.
    const int midX = kLeft + kWidth / 2, midY = kTop + kHeight / 2;
    // The rectangle's far edges are exclusive: the last black column is 600 + 3600 - 1 = 4199 and
    // 4200 is paper again; the last black row is 3053.
    EXPECT_EQ(At(sheet, kLeft, midY), kBlackPixel);
    EXPECT_EQ(At(sheet, kLeft - 1, midY), kWhitePixel);
    EXPECT_EQ(At(sheet, kLeft + kWidth - 1, midY), kBlackPixel);
    EXPECT_EQ(At(sheet, kLeft + kWidth, midY), kWhitePixel);
    EXPECT_EQ(At(sheet, midX, kTop), kBlackPixel);
    EXPECT_EQ(At(sheet, midX, kTop - 1), kWhitePixel);
    EXPECT_EQ(At(sheet, midX, kTop + kHeight - 1), kBlackPixel);
    EXPECT_EQ(At(sheet, midX, kTop + kHeight), kWhitePixel);
    EXPECT_EQ(At(sheet, 0, 0), kWhitePixel);
    // Six picture pixels of frame: the sixth is black, the seventh shows the page.
    for (int c : {0, 5}) EXPECT_EQ(At(sheet, PrinterPixel(c, kLeft, kWidth, 856), midY), kBlackPixel) << c;

    // Every page pixel prints in its screen colour, but unfilled grey prints white.
    int unfilled = 0, painted = 0, wrong = 0;
    // Every third pixel both ways gives 196 x 282 = 55272 samples, spread over the whole page.
    for (int y = 0; y < 588; y += 3)
        for (int x = 0; x < 844; x += 3) {
            // The page is stored bottom row first, so screen row 0 is stored row 587, which starts
            // at byte 587 x 844 = 495428.
            const BYTE index = pageBefore[static_cast<std::size_t>(587 - y) * 844 + x];
            unfilled += index == 225;
            painted += index == ColourIndex;
            const std::uint32_t want = ColourOf(index == 225 ? 56 : index);
            // The frame adds six pixels on each side, so page pixel (0, 0) is column 6 and row 6
            // of the framed 856 x 600 picture.
            const std::uint32_t got = At(sheet, PrinterPixel(x + 6, kLeft, kWidth, 856),
                                         PrinterPixel(y + 6, kTop, kHeight, 600));
            // The count goes up at each mismatch, but only the first five are reported, so a
            // wholly wrong page does not flood the output.
            if (got != want && ++wrong <= 5) ADD_FAILURE() << "page (" << x << "," << y << ") index " << int(index);
        }
    EXPECT_EQ(wrong, 0);
    // Without these two checks the loop would also pass on a page that had no unfilled or no
    // painted pixels among the samples.
    EXPECT_GT(unfilled, 0);
    EXPECT_GT(painted, 0);

    // Printing changes neither the page nor the screen, and leaves the program as it was.
    EXPECT_EQ(std::vector<BYTE>(pages.m_lpDib.get(), pages.m_lpDib.get() + 844 * 588), pageBefore);
    EXPECT_EQ(PageOnScreen(), screenBefore);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_EQ(GetFocus(), MainWindow);
    EXPECT_NE(program->Host().CursorShown(), "wait");
}

TEST_F(PrintJob, TheLogFollowsTheJobStepByStep) {
    StartWith({{{"big", "Big printer", true}, kBigSheet}});
    OpenDialog();
    Press(VK_RETURN);
    const std::vector<std::string> log = LogLines();
    // Each text is only the start of a line, so what follows it, such as a handle after
    // "m_printDlg.hDC ", may differ from run to run.
    EXPECT_TRUE(InOrder(log, {
        "Pinter: m_printDlg.hDC ",
        "CPrinter::BitmapSizing BEGIN",
        "rcBMPBottom-> left 0 top 0 right 844 bottom 588 ",
        "GetDeviceCaps : xPage 4800  yPage 3600",
        "rcBMP.left 600  top 546  right 3600  bottom 2508",
        "rcDraw.left 600 top 546 right 3600 bottom 2508",
        "rcDrawTop.left 600 top 546 right 3600 bottom 2508",
        "LoadPages::PrintPicDibBottom : m_lpDibPrint ",
        "LoadPages::PrintPicDibBottom : ZeroMemory",
        "LoadPages::PrintPicDibBottom : CONVERT GREY TO WHITE",
        "LoadPages::PrintPicDibBottom : COPY TO PRINTER DIB FOR BORDER",
        "LoadPages::PrintPicDibBottom : MODIFY BMP STRUCTURE",
        "LoadPages::PrintPicDibBottom : after StretchDIBits NO ERROR: LINES PRINTED: nError 600 (lines) == "
        "biHeight 600 ; GDI_ERROR -1",
    }));
    // Needed before the loop, which would pass without checking anything if the log had no such
    // line.
    EXPECT_TRUE(Contains(log, "LoadPages::PrintPicDibBottom : m_lpDibPrint "));
    for (const std::string& line : log) {
        if (line.rfind("LoadPages::PrintPicDibBottom : m_lpDibPrint ", 0) != 0) continue;
        // The sizes are one byte per pixel: 856 x 600 = 513600 with the frame and 844 x 588 =
        // 496272 without it.
        EXPECT_NE(line.find("imageSize 513600  m_bmp.bmiHeader.biSizeImage 496272"), std::string::npos) << line;
    }
    EXPECT_FALSE(Contains(log, "CPrinter::CPrinter error trying to print"));
    EXPECT_FALSE(Contains(log, "Printer error"));
}

TEST_F(PrintJob, CancelPrintsNothingAndLogsBothLines) {
    StartWith({{{"big", "Big printer", true}, kBigSheet}});
    const std::vector<std::uint32_t> screenBefore = PageOnScreen();
    const std::string cursorBefore = program->Host().CursorShown();
    OpenDialog();
    Press(VK_ESCAPE);
    EXPECT_TRUE(Printers().Documents().empty());
    EXPECT_TRUE(InOrder(LogLines(), {"CPrinter::CPrinter: Unable to get a printer DC",
                                     "CPrinter::CPrinter error trying to print"}));
    // This line belongs to a job that got its printer context, so a cancelled one must not log it.
    EXPECT_FALSE(Contains(LogLines(), "Pinter: m_printDlg.hDC"));
    EXPECT_EQ(PageOnScreen(), screenBefore);
    EXPECT_EQ(program->Host().CursorShown(), cursorBefore);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_EQ(GetFocus(), MainWindow);
}

TEST_F(PrintJob, KeysAndClicksMadeWhileItRunsAreDropped) {
    StartWith({{{"big", "Big printer", true}, kBigSheet}});
    const POINT fillable = FillablePoint();
    const int pageBefore = PageSequence::Instance().Index();
    const std::vector<std::uint32_t> screenBefore = PageOnScreen();
    // A click on the page and the key for the next page, queued while the job runs.
    Printers().WhileDelivering([fillable] {
        // The page's top left corner shows at (90, 90) in the window, so a page point needs 90
        // added both ways to become a mouse position.
        const LPARAM at = MAKELPARAM(fillable.x + 90, fillable.y + 90);
        PostMessageA(MainWindow, WM_LBUTTONDOWN, 1, at);
        PostMessageA(MainWindow, WM_LBUTTONUP, 0, at);
        PostMessageA(MainWindow, WM_KEYDOWN, VK_DOWN, 0);
    });
    OpenDialog();
    Press(VK_RETURN);
    ASSERT_EQ(Printers().Documents().size(), 1u);
    // The page number shows whether the Down key got through, and the screen below whether the
    // click filled an area.
    EXPECT_EQ(PageSequence::Instance().Index(), pageBefore);
    EXPECT_EQ(PageOnScreen(), screenBefore);
}

// What a person does while the job runs waits in the host's own queue, not the program's: the second
// click of a double-click on Print lands on the page under it; "c" would clear; Down would move on.
enum class HeldInput { ClickOnThePage, ClearKey, NextPageKey };

struct HeldInputCase {
    const char* name;
    HeldInput input;
};

void PrintTo(const HeldInputCase& c, std::ostream* os) { *os << c.name; }

class InputHeldByTheHost : public PrintTest, public ::testing::WithParamInterface<HeldInputCase> {};

TEST_P(InputHeldByTheHost, WhileTheJobRunsIsDropped) {
    StartWith({{{"big", "Big printer", true}, kBigSheet}});
    const POINT fillable = FillablePoint();
    // Something to clear, and another shade, so a click that got through would fill the area again.
    ClickPage(fillable);
    Command(IDM_SHADE0 + 5);
    const int pageBefore = PageSequence::Instance().Index();
    const std::vector<std::uint32_t> screenBefore = PageOnScreen();
    // The callback runs inside Press(VK_RETURN), while this test's locals still exist, so it can
    // hold them by reference.
    Printers().WhileDelivering([&] {
        auto& host = program->Host();
        switch (GetParam().input) {
        case HeldInput::ClickOnThePage: host.HoldClick(fillable.x + 90, fillable.y + 90); break;
        case HeldInput::ClearKey: host.HoldKey('C', 'c'); break;
        case HeldInput::NextPageKey: host.HoldKey(VK_DOWN); break;
        }
    });
    OpenDialog();
    Press(VK_RETURN);
    // Gives the program one more chance to act on held input, so that input merely delayed is
    // caught too.
    Settle();
    ASSERT_EQ(Printers().Documents().size(), 1u);
    EXPECT_EQ(PageSequence::Instance().Index(), pageBefore);
    EXPECT_EQ(PageOnScreen(), screenBefore);
}

INSTANTIATE_TEST_SUITE_P(, InputHeldByTheHost,
                         ::testing::Values(HeldInputCase{"ClickOnThePage", HeldInput::ClickOnThePage},
                                           HeldInputCase{"ClearKey", HeldInput::ClearKey},
                                           HeldInputCase{"NextPageKey", HeldInput::NextPageKey}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintJob, TheColouringScreenIsBackBeforeTheDocumentGoesOut) {
    StartWith({{{"big", "Big printer", true}, kBigSheet}});
    const std::vector<std::uint32_t> before = PageOnScreen();
    std::vector<std::uint32_t> during;
    // Delivery runs on the program's thread, so the screen can be read there.
    Printers().WhileDelivering([&] { during = PageOnScreen(); });
    OpenDialog();
    Press(VK_RETURN);
    // `during` stays empty if the delivery callback does not run, so this also shows that it did.
    EXPECT_EQ(during, before);
}

// The caller's busy pattern holds while the page goes out: the wait cursor, and no input to the window.
TEST_F(PrintJob, TheWaitCursorShowsAndTheWindowIsDisabledWhileThePageGoesOut) {
    StartWith({{{"big", "Big printer", true}, kBigSheet}});
    std::string cursorDuring;
    // Starts as TRUE, the opposite of what is expected, so a callback that did not run would fail
    // the test.
    BOOL enabledDuring = TRUE;
    Printers().WhileDelivering([&] {
        cursorDuring = program->Host().CursorShown();
        enabledDuring = IsWindowEnabled(MainWindow);
    });
    OpenDialog();
    Press(VK_RETURN);
    ASSERT_EQ(Printers().Documents().size(), 1u);
    EXPECT_EQ(cursorDuring, "wait");
    EXPECT_FALSE(enabledDuring);
}

struct FailureCase {
    const char* name;
    bool failStep;
    Step step;
    std::vector<std::string> lines;  // in this order
    bool rendered;
    bool jobFailed;                  // "error trying to print" follows
    bool notice = false;             // the job itself tells the parent (the recording service says nothing)
    Paper paper = kBigSheet;
};

// The OK button of the notice that says why a picture was not printed.
constexpr int kNoticeOkX = 370, kNoticeOkY = 620;
constexpr std::uint32_t kNoticeGreen = 0x003CBE50;

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class PrintFailure : public PrintTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(PrintFailure, IsLoggedAndChangesNothing) {
    const FailureCase& c = GetParam();
    StartWith({{{"big", "Big printer", true}, c.paper}});
    if (c.failStep) Printers().FailStep(c.step);
    else Printers().RefuseDelivery(true);
    const std::vector<std::uint32_t> screenBefore = PageOnScreen();
    OpenDialog();
    Press(VK_RETURN);
    EXPECT_EQ(program->Pixel(kNoticeOkX, kNoticeOkY) == kNoticeGreen, c.notice);
    if (c.notice) Press(VK_RETURN);

    const std::vector<std::string> log = LogLines();
    EXPECT_TRUE(InOrder(log, c.lines));
    EXPECT_EQ(Contains(log, "CPrinter::BitmapSizing BEGIN"), c.rendered);
    EXPECT_EQ(Contains(log, "CPrinter::CPrinter error trying to print"), c.jobFailed);
    EXPECT_TRUE(Printers().Documents().empty());
    EXPECT_TRUE(platform::core::MessageBoxesShown().empty());
    EXPECT_EQ(PageOnScreen(), screenBefore);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_NE(program->Host().CursorShown(), "wait");
}

const std::string kWriteFault = "LogLastError: 29: The system cannot write to the specified device.";

INSTANTIATE_TEST_SUITE_P(
    , PrintFailure,
    ::testing::Values(
        FailureCase{"StartDoc", true, Step::StartDoc,
                    {"Printer error: StartDoc failed", kWriteFault, "LogLastError: 87: ",
                     "Printer error: EndPage failed", "CPrinter::CPrinter error trying to print"},
                    false, true},
        FailureCase{"StartPage", true, Step::StartPage,
                    {"CPrinter::CPrinter: StartPage failed", "LogLastError: 87: ", "Printer error: EndPage failed",
                     "CPrinter::CPrinter error trying to print"},
                    false, true},
        // A page that did not end is a picture that was not printed, and the parent is told.
        FailureCase{"EndPage", true, Step::EndPage,
                    {"CPrinter::BitmapSizing BEGIN", "LoadPages::PrintPicDibBottom : after StretchDIBits",
                     kWriteFault, "Printer error: EndPage failed", "CPrinter::CPrinter error trying to print"},
                    true, true, true},
        // A sheet whose pixels would not fit in memory: the job ends with the notice, the program goes on.
        FailureCase{"SheetTooBigForMemory", false, Step::StartDoc,
                    {"CPrinter::CPrinter: StartPage failed", "LogLastError: 87: ", "Printer error: EndPage failed",
                     "CPrinter::CPrinter error trying to print"},
                    false, true, true, Paper{1000000, 1000000, 0, 0, 0, 0}},
        FailureCase{"RefusedDocument", false, Step::StartDoc,
                    {"LoadPages::PrintPicDibBottom : after StretchDIBits", kWriteFault, "Printer error: EndDoc failed",
                     "CPrinter::CPrinter error trying to print"},
                    true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace print_test
