/*
 * Tests how the About and ending screens are placed, coloured and closed. For the full runs, a
 * test loads observed, observedProc and keysToSend, then hands ObservingProc to RunDialog. That
 * wrapper calls the real procedure, notes what it sees and posts the keys that close the screen,
 * and the test compares the notes once RunDialog returns. The remaining tests call CentreDialog,
 * SetDialogColours and the dialog procedures directly.
 */
#include "screen/dialogs.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/app.h"
#include "app/app_globals.h"
#include "platform/window/screen.h"
#include "platform/headless/headless_host.h"
#include "screen/font_set.h"
#include "test_resources.h"

namespace {

LRESULT PlainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A headless host and a plain full-screen window to own the dialogs, as the main window does.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetHost(&host);
        host.SetAutoAdvance(true);
        WNDCLASSEXA cls{};
        cls.cbSize = sizeof cls;
        cls.lpfnWndProc = PlainWindowProc;
        cls.hInstance = GetModuleHandleA(nullptr);
        cls.lpszClassName = "DialogTestOwner";
        RegisterClassExA(&cls);
        owner = CreateWindowExA(0, "DialogTestOwner", "", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 768, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(owner, nullptr);
        InitDialogItemLists();
        // The lock is a global, so it is cleared here and again in TearDown; otherwise a test that
        // failed with a screen up could affect the next one.
        InputLocked = 0;
    }
    void TearDown() override {
        DestroyWindow(owner);
        InputLocked = 0;
        platform::SetHost(nullptr);
    }

    platform::headless::HeadlessHost host;
    HWND owner = nullptr;
};

// One call of CentreDialog and the top left corner it should give. The offset moves the window
// down only: 10 turns a top of 204 into 214.
struct CentreCase {
    int width;
    int height;
    int number;
    int offset;
    POINT expected;
};

// Each corner is half the space left on a 1024 x 768 screen. For 360 x 360 that is (1024 - 360) /
// 2 = 332 and (768 - 360) / 2 = 204; for 101 x 51 it is 461.5 and 358.5, which become 461 and 358.
const CentreCase CentreCases[] = {
    {360, 360, -1, 0, {332, 204}},
    {1024, 768, 3, 0, {0, 0}},
    {101, 51, -1, 0, {461, 358}},  // halves round down
    {360, 360, -1, 10, {332, 214}},
};

TEST_F(Dialogs, CentreDialogKeepsTheSizeAndCentresOnTheScreen) {
    for (const CentreCase& c : CentreCases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << " offset " << c.offset);
        // Created at (5, 7), which is none of the expected corners, so a call that moves nothing
        // is noticed.
        HWND window = CreateWindowExA(0, "DialogTestOwner", "", WS_POPUP, 5, 7, c.width, c.height, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        CentreDialog(window, c.number, c.offset);
        RECT bounds{};
        GetWindowRect(window, &bounds);
        EXPECT_EQ(bounds.left, c.expected.x);
        EXPECT_EQ(bounds.top, c.expected.y);
        EXPECT_EQ(bounds.right - bounds.left, c.width);
        EXPECT_EQ(bounds.bottom - bounds.top, c.height);
        DestroyWindow(window);
    }
}

// What a screen looked like while it was up, seen from inside its dialog procedure.
struct Observed {
    RECT dialog{};
    RECT button{};
    HFONT buttonFont = nullptr;
    // Stays -1 if WM_INITDIALOG never arrives, which matches neither lock value in the table.
    int lockedWhileUp = -1;
    // Zero also means not read yet, so the test background colours must not be zero.
    std::uint32_t backgroundPixel = 0;
    std::uint32_t buttonPixel = 0;
};

// The wrapper is a plain function, so its state lives in globals. They must be set afresh before
// each RunDialog.
Observed observed;
DLGPROC observedProc = nullptr;
// A list of key codes ended by 0, or null once the keys have been posted.
const UINT* keysToSend = nullptr;

// Wraps a screen's procedure: notes the geometry once the screen is initialised, sends the keys once
// its button has been drawn, and reads the painted screen when the first command arrives.
INT_PTR ObservingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the first command is sampled. This comes before the real procedure is called, because
    // that call may end the dialog and take its picture off the screen.
    if (message == WM_COMMAND && observed.backgroundPixel == 0) {
        // The keys may come before the pending paints: finish those first.
        UpdateWindow(dialog);
        UpdateWindow(GetDlgItem(dialog, IDOK));
        // Reads one pixel in from the top left corner, using the rectangles noted at
        // WM_INITDIALOG. Rows are picked by y first, then indexed by x.
        observed.backgroundPixel = platform::core::Screen().Row(observed.dialog.top + 1)[observed.dialog.left + 1];
        observed.buttonPixel = platform::core::Screen().Row(observed.button.top + 1)[observed.button.left + 1];
    }
    // The real procedure runs before the notes are taken, so they show the position, font and lock
    // that it leaves behind.
    const INT_PTR result = observedProc(dialog, message, wParam, lParam);
    if (message == WM_INITDIALOG) {
        GetWindowRect(dialog, &observed.dialog);
        GetWindowRect(GetDlgItem(dialog, IDOK), &observed.button);
        observed.buttonFont = reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(dialog, IDOK), WM_GETFONT, 0, 0));
        observed.lockedWhileUp = InputLocked;
    }
    if (message == WM_DRAWITEM && keysToSend != nullptr) {
        // The keys are posted rather than sent, so they are handled after this draw has returned.
        for (const UINT* key = keysToSend; *key != 0; ++key) PostMessageA(dialog, WM_KEYDOWN, *key, 0);
        // Cleared so that later draws of the button do not post the keys again.
        keysToSend = nullptr;
    }
    return result;
}

// The four colours differ from one another and from the white used for the pressed buttons, so a
// pixel tells which bitmap was drawn.
constexpr std::uint32_t AboutBackground = 0x00204060;
constexpr std::uint32_t AboutButton = 0x00608040;
constexpr std::uint32_t EndingBackground = 0x00102030;
constexpr std::uint32_t EndingButton = 0x00302010;

// One run of a screen: the keys to post, the value RunDialog should return, and the rectangles
// expected in screen pixels.
struct ScreenCase {
    const char* what;
    int number;
    DLGPROC proc;
    const UINT* keys;
    INT_PTR result;
    RECT dialog;
    RECT button;
    bool boldButton;
    int lockedWhileUp;
    std::uint32_t background;
    std::uint32_t buttonFace;
};

const UINT EscapeOnly[] = {VK_ESCAPE, 0};
const UINT EnterOnly[] = {VK_RETURN, 0};
// Both keys are queued at once. If Escape closed the ending screen, the result would be 2 and not
// the 1 that Enter gives.
const UINT EscapeThenEnter[] = {VK_ESCAPE, VK_RETURN, 0};

// With base units of 8 x 16, a dialog unit is two pixels each way. The About button at (58, 142)
// sized 64 x 34 therefore starts at 332 + 116 = 448 and 204 + 284 = 488 and ends at 576 and 556.
// The ending button at (224, 347) sized 64 x 35 runs from (448, 694) to (576, 764).
const ScreenCase ScreenCases[] = {
    {"About closed by Escape", AboutDialog, AboutDialogProc, EscapeOnly, 2, {332, 204, 692, 564},
     {448, 488, 576, 556}, false, 0, AboutBackground, AboutButton},
    {"About closed by Enter", AboutDialog, AboutDialogProc, EnterOnly, 1, {332, 204, 692, 564},
     {448, 488, 576, 556}, false, 0, AboutBackground, AboutButton},
    {"ending ignores Escape, closes on Enter", EndingDialog, EndingDialogProc, EscapeThenEnter, 1,
     {0, 0, 1024, 768}, {448, 694, 576, 764}, true, 1, EndingBackground, EndingButton},
};

TEST_F(Dialogs, ScreensRunAtTheirPlacesAndCloseOnlyAsTheyShould) {
    screen_test::TestResources resources;
    resources.AddSolidBitmap("AboutTextFrame", 360, 360, AboutBackground);
    resources.AddSolidBitmap("OKButtonUpAbout", 128, 70, AboutButton);
    resources.AddSolidBitmap("OKButtonDownAbout", 128, 70, 0x00FFFFFF);
    resources.AddSolidBitmap("EndingScrn", 1024, 768, EndingBackground);
    resources.AddSolidBitmap("QuitBtnUpEnd", 128, 70, EndingButton);
    resources.AddSolidBitmap("QuitBtnDnEnd", 128, 70, 0x00FFFFFF);
    for (const ScreenCase& screen : ScreenCases) {
        SCOPED_TRACE(screen.what);
        // Without this reset the background pixel of the previous screen would still be there, and
        // ObservingProc would skip its reading.
        observed = Observed{};
        observedProc = screen.proc;
        keysToSend = screen.keys;

        EXPECT_EQ(RunDialog(owner, screen.number, ObservingProc, 0), screen.result);

        EXPECT_EQ(observed.dialog.left, screen.dialog.left);
        EXPECT_EQ(observed.dialog.top, screen.dialog.top);
        EXPECT_EQ(observed.dialog.right, screen.dialog.right);
        EXPECT_EQ(observed.dialog.bottom, screen.dialog.bottom);
        EXPECT_EQ(observed.button.left, screen.button.left);
        EXPECT_EQ(observed.button.top, screen.button.top);
        EXPECT_EQ(observed.button.right, screen.button.right);
        EXPECT_EQ(observed.button.bottom, screen.button.bottom);
        // Compares two truth values, so the About rows also fail if their button does have the
        // bold font.
        EXPECT_EQ(observed.buttonFont == BoldFonts.Font(1), screen.boldButton);
        EXPECT_EQ(observed.lockedWhileUp, screen.lockedWhileUp);
        EXPECT_EQ(InputLocked, 0) << "the lock ends with the screen";
        EXPECT_EQ(observed.backgroundPixel, screen.background);
        EXPECT_EQ(observed.buttonPixel, screen.buttonFace);
    }
}

TEST_F(Dialogs, CommandsWithANotificationCodeDoNotEndAScreen) {
    // MAKEWPARAM puts the notification code in the high word, so IDOK with code 1 is 0x10001 and
    // not plain 1. The last value has no code but is neither IDOK nor IDCANCEL.
    const WPARAM notIds[] = {MAKEWPARAM(IDOK, 1), MAKEWPARAM(IDCANCEL, 5), 3};
    for (WPARAM command : notIds) {
        EXPECT_EQ(AboutDialogProc(owner, WM_COMMAND, command, 0), 0);
        EXPECT_EQ(EndingDialogProc(owner, WM_COMMAND, command, 0), 0);
    }
    // A plain IDCANCEL is refused by the ending screen alone; the About screen closes on it with
    // result 2.
    EXPECT_EQ(EndingDialogProc(owner, WM_COMMAND, IDCANCEL, 0), 0);
}

TEST_F(Dialogs, DialogColoursAreTransparentBlackTextOverNoBrush) {
    // The brush the program gives the dialogs is the one its main window's creation sets up.
    ASSERT_EQ(OnCreate(owner), 0);
    const HBRUSH programBrush = NullBrush;
    ASSERT_NE(programBrush, nullptr);
    EXPECT_EQ(programBrush, GetStockObject(NULL_BRUSH));

    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetDialogColours(dc), programBrush);
    // SetBkMode and SetTextColor return the previous setting, so each check reads what the call
    // under test left and changes it at the same time.
    EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(SetTextColor(dc, 0x00FFFFFF), 0u);
    const DLGPROC procs[] = {AboutDialogProc, EndingDialogProc};
    const UINT messages[] = {WM_CTLCOLORDLG, WM_CTLCOLORSTATIC};
    for (DLGPROC proc : procs)
        for (UINT message : messages) {
            // Both settings are put to other values before each message, so that one left by an
            // earlier call cannot pass for this one's.
            SetBkMode(dc, OPAQUE);
            SetTextColor(dc, 0x00FFFFFF);
            EXPECT_EQ(proc(owner, message, reinterpret_cast<WPARAM>(dc), 0), reinterpret_cast<INT_PTR>(programBrush))
                << message;
            EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT) << message;
            EXPECT_EQ(SetTextColor(dc, 0x00FFFFFF), 0u) << message;
        }
    DeleteDC(dc);
}

}  // namespace
