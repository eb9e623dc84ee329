/*
 * Runs PaintColouringScreen against a headless host and checks the pixels, the OK button, the
 * window's state and the message queue afterwards. The fixture fills the global bitmaps and button
 * entry that the paint works from, and TearDown clears them for the next test. The last two tests
 * paint while a long operation or a dialog holds the window disabled, where the paint must leave
 * it so.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/app_globals.h"
#include "drawing_fixture.h"
#include "platform/headless/headless_host.h"
#include "screen/button_layout.h"
#include "screen/colouring_screen.h"
#include "screen/dialogs.h"
#include "screen/frame_bitmaps.h"

namespace {

using screen_test::TargetCanvas;

LRESULT PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

constexpr std::uint32_t TopBottomColour = 0x00110000;
constexpr std::uint32_t LeftRightColour = 0x00220000;
// Packs the source position into the colour, with x in the low byte and y above it, so a wrong
// offset shows as a wrong value. TitlePixel(195, 95) is 0x00305FC3. The strip is 196 wide, so x
// never spills into y.
std::uint32_t TitlePixel(int x, int y) { return 0x00300000u | (static_cast<std::uint32_t>(y) << 8) | x; }
constexpr UINT KeptMessage = WM_USER + 5;
constexpr int FirstPageTitleCell = 1;

// A window standing in for the main window, the frame and title bitmaps, and the OK button the
// intro left behind.
class ColouringPaint : public ::testing::Test {
protected:
    void SetUp() override {
        // The host goes in before the first window call and comes out last in TearDown, so
        // everything between runs on it.
        platform::SetHost(&host);
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = PlainWindowProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "PaintTestMain";
        // Each test registers the class again and the result is not checked; the window handle
        // asserted below is what counts.
        RegisterClassExA(&cls);
        window = CreateWindowExA(0, "PaintTestMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        TopBottomBorderBitmap = screen_test::MakeSolidBitmap(1024, 180, TopBottomColour);
        LeftRightBorderBitmap = screen_test::MakeSolidBitmap(180, 588, LeftRightColour);
        TitlesBitmap = screen_test::MakeBitmap(196, 2496, TitlePixel);
        CreateOkButton(window);
        // A copy of the handle is kept because the paint clears the table entry, and a test still
        // has to ask whether the old window exists.
        okButton = CommandButtons[0].window;
        ASSERT_NE(okButton, nullptr);
    }
    void TearDown() override {
        // After a paint the entry is already null, so this call has to cope with a button that is
        // gone.
        DestroyOkButton();
        DestroyWindow(window);
        // The globals are set back to null so that no later test picks up a deleted bitmap.
        for (HBITMAP* bitmap : {&TopBottomBorderBitmap, &LeftRightBorderBitmap, &TitlesBitmap}) {
            DeleteObject(*bitmap);
            *bitmap = nullptr;
        }
        platform::SetHost(nullptr);
    }

    // Input and one other message, all queued before the paint.
    void QueueMessages() {
        PostMessageA(window, WM_KEYDOWN, VK_RIGHT, 0);
        PostMessageA(window, WM_CHAR, 'q', 0);
        // Placed between the input messages, so a paint that emptied the whole queue, or stopped
        // at the first message that is not input, would be caught.
        PostMessageA(window, KeptMessage, 0, 0);
        PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(500, 400));
        PostMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(500, 400));
        PostMessageA(window, WM_MBUTTONDBLCLK, 0, 0);
    }

    // Takes the messages off the queue as it reads them, in the order they come out, so a second
    // call finds only what arrived since.
    std::vector<UINT> QueuedMessages() {
        ValidateRect(window, nullptr);  // a pending paint would be peeked again and again
        std::vector<UINT> messages;
        MSG msg;
        while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) messages.push_back(msg.message);
        return messages;
    }

    platform::headless::HeadlessHost host;
    HWND window = nullptr;
    HWND okButton = nullptr;
};

TEST_F(ColouringPaint, ComposesFrameAndTitleAndShowsThemInOneCopy) {
    TargetCanvas target(1024, 768);
    PaintColouringScreen(window, target.Dc(), FirstPageTitleCell);

    EXPECT_EQ(target.Pixel(0, 0), TopBottomColour);
    EXPECT_EQ(target.Pixel(1023, 767), TopBottomColour);
    // The side borders are 588 rows high and start at row 90, so rows 90 and 677 are their first
    // and last.
    EXPECT_EQ(target.Pixel(0, 90), LeftRightColour);
    EXPECT_EQ(target.Pixel(1023, 677), LeftRightColour);
    // The first page's title is band 1 of the strip.
    EXPECT_EQ(target.Pixel(414, 701), TitlePixel(0, 48));
    // The far corner of the title: 414 + 195 = 609 across and 701 + 47 = 748 down, which is row 48
    // + 47 = 95 of the strip.
    EXPECT_EQ(target.Pixel(609, 748), TitlePixel(195, 95));
    EXPECT_EQ(target.Pixel(413, 701), TopBottomColour);
}

TEST_F(ColouringPaint, RemovesTheOkButtonOnceAndLaterPaintsGoOn) {
    TargetCanvas target(1024, 768);
    PaintColouringScreen(window, target.Dc(), FirstPageTitleCell);
    EXPECT_EQ(CommandButtons[0].window, nullptr);
    EXPECT_FALSE(IsWindow(okButton));

    // The second paint starts with no button to remove and must still draw the frame.
    PaintColouringScreen(window, target.Dc(), FirstPageTitleCell);
    EXPECT_EQ(CommandButtons[0].window, nullptr);
    EXPECT_EQ(target.Pixel(0, 0), TopBottomColour);
}

TEST_F(ColouringPaint, DropsInputQueuedMeanwhileAndEnablesAndFocusesTheWindow) {
    EnableWindow(window, FALSE);  // as leaving the intro does
    QueueMessages();
    TargetCanvas target(1024, 768);

    PaintColouringScreen(window, target.Dc(), FirstPageTitleCell);

    EXPECT_TRUE(IsWindowEnabled(window));
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(QueuedMessages(), std::vector<UINT>{KeptMessage});
}

TEST_F(ColouringPaint, APaintInsideALongOperationLeavesTheWindowDisabled) {
    BeginBusy(window);
    QueueMessages();
    TargetCanvas target(1024, 768);

    PaintColouringScreen(window, target.Dc(), FirstPageTitleCell);

    EXPECT_FALSE(IsWindowEnabled(window));
    // The disabled state belongs to the busy operation, so it is EndBusy and not the paint that
    // enables the window again.
    EndBusy(window);
    EXPECT_TRUE(IsWindowEnabled(window));
}

// Globals carry these values because a dialog procedure is a plain function and cannot capture the
// fixture.
HWND paintedOwner = nullptr;
// Starts at -1, which is neither TRUE nor FALSE, so a paint that never happened fails the test.
int ownerEnabledAfterPaint = -1;

// Paints the colouring screen behind the About screen as soon as that is up, then closes it.
INT_PTR PaintBehindProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) return AboutDialogProc(dialog, message, wParam, lParam);
    TargetCanvas target(1024, 768);
    PaintColouringScreen(paintedOwner, target.Dc(), FirstPageTitleCell);
    ownerEnabledAfterPaint = IsWindowEnabled(paintedOwner);
    // Ending the dialog from its own initialisation lets RunDialog return IDOK without any input.
    EndDialog(dialog, IDOK);
    return 1;
}

TEST_F(ColouringPaint, APaintUnderADialogScreenLeavesTheWindowDisabled) {
    InitDialogItemLists();
    paintedOwner = window;

    EXPECT_EQ(RunDialog(window, AboutDialog, PaintBehindProc, 0), IDOK);

    EXPECT_EQ(ownerEnabledAfterPaint, FALSE);
    EXPECT_TRUE(IsWindowEnabled(window)) << "the screen gives the window back when it ends";
}

}  // namespace
