/*
 * Puts up a full-screen notice with a title, a reason and an OK button, and returns when it is
 * dismissed. ShowNotice creates the window, ties a NoticeState on its own stack to it through the
 * window's user data, and runs the modal loop. Meanwhile NoticeProc paints from that state and
 * ends the loop through EndDialog. ReportNotPrinted and ShowOutOfMemoryNotice write to stderr
 * before they try the screen, so the message is left there even when no window can be shown.
 */
#include "platform/print/print_notice.h"

#include <cstdio>
#include <new>

#include "platform/window/public.h"
#include "platform/gdi.h"
#include "platform/print/print_dialog_layout.h"
#include "platform/print/print_drawing.h"

namespace platform::print {
namespace {

using namespace layout;
using namespace drawing;

constexpr const char* kClassName = "#printnotice";
// The title of every notice.
constexpr const char* kNotPrinted = TrNoop("The picture was not printed");

// Lives on ShowNotice's stack while the modal loop runs. The fonts are made and deleted there;
// Paint borrows them.
struct NoticeState {
    std::string title;
    std::string reason;
    HFONT big = nullptr;
    HFONT text = nullptr;
    HFONT hint = nullptr;
};

// Draws the whole screen into a memory bitmap and copies it over in one step, so no half-drawn
// notice shows.
void Paint(HWND hwnd, const NoticeState& state) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd, &ps);
    HDC hdc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, platform::kScreenWidth, platform::kScreenHeight);
    HGDIOBJ oldBitmap = SelectObject(hdc, canvas);
    HGDIOBJ oldFont = SelectObject(hdc, state.big);
    SetBkMode(hdc, TRANSPARENT);
    Fill(hdc, RECT{0, 0, platform::kScreenWidth, platform::kScreenHeight}, kSky);
    Fill(hdc, kPanel, kBrown);
    // Each fill leaves 6 pixels of the one before as an edge: brown from 132, orange from 138,
    // cream from 144.
    Fill(hdc, RECT{kPanel.left + 6, kPanel.top + 6, kPanel.right - 6, kPanel.bottom - 6}, kOrange);
    Fill(hdc, RECT{kPanel.left + 12, kPanel.top + 12, kPanel.right - 12, kPanel.bottom - 12}, kCream);
    CentredText(hdc, state.big, kInk, state.title, RECT{kPanel.left, kTitleY, kPanel.right, kTitleY + 56});
    int y = kReasonTop;
    for (const std::string& line : Wrapped(hdc, state.text, state.reason, kListRight - kListLeft)) {
        if (y + kReasonLineHeight > kOk.top - 20) break;
        CentredText(hdc, state.text, kInk, line, RECT{kListLeft, y, kListRight, y + kReasonLineHeight});
        y += kReasonLineHeight;
    }
    Fill(hdc, kOk, kGreenEdge);
    Fill(hdc, RECT{kOk.left + 5, kOk.top + 5, kOk.right - 5, kOk.bottom - 5}, kGreen);
    CentredText(hdc, state.big, kWhite, Tr("OK"), kOk);
    CentredText(hdc, state.hint, kInk, Tr("Enter or OK goes back to the picture"), RECT{kPanel.left, kHintY, kPanel.right, kHintY + 20});
    BitBlt(screen, 0, 0, platform::kScreenWidth, platform::kScreenHeight, hdc, 0, 0, SRCCOPY);
    // GDI will not delete a bitmap that is still selected, so the old objects go back before the
    // canvas is deleted.
    SelectObject(hdc, oldFont);
    SelectObject(hdc, oldBitmap);
    DeleteObject(canvas);
    DeleteDC(hdc);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK NoticeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<NoticeState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Messages sent during creation arrive before ShowNotice has set the state, and get the
    // default handling.
    if (state == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT: Paint(hwnd, *state); return 0;
        // Claims the background is erased, since Paint covers the whole window; erasing first
        // would flicker.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONUP:
            if (Inside(kOk, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) EndDialog(hwnd, IDOK);
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_SPACE) EndDialog(hwnd, IDOK);
            return 0;
        case WM_COMMAND:  // the modal loop turns Enter and Escape into these
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, IDOK);
            return 0;
        case WM_CLOSE: EndDialog(hwnd, IDCANCEL); return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// A negative height asks for the letters' own height, without the font's internal leading; 700 is
// the bold weight.
HFONT BoldFont(int height) { return CreateFontA(height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "arial bold"); }

void ShowNotice(const std::string& title, const std::string& reason) {
    core::Window* main = core::Primary();
    // The notice needs an owner to stand over; without a main window it is left out.
    if (main == nullptr) return;
    HWND owner = main->handle();
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = NoticeProc;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.lpszClassName = kClassName;
    RegisterClassExA(&cls);  // fails harmlessly when the class is there from an earlier notice
    HWND hwnd = CreateWindowExA(0, kClassName, "Print", WS_POPUP, 0, 0, platform::kScreenWidth,
                                platform::kScreenHeight, owner, nullptr, nullptr, nullptr);
    core::Window* window = core::FindWindow(hwnd);
    if (window == nullptr) return;
    // Memory running out in the loop must not leave the notice over the screen.
    struct Closer {
        HWND hwnd;
        ~Closer() {
            // The test keeps a window that is already gone from being destroyed a second time.
            if (IsWindow(hwnd)) DestroyWindow(hwnd);
        }
    } closer{hwnd};
    NoticeState state{title, reason, BoldFont(kNoticeTitleFont), BoldFont(kReasonFont), BoldFont(kHintFont)};
    // Must come before the loop: without the state NoticeProc neither paints nor answers a key.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    HCURSOR previousCursor = SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    core::RunModalLoop(hwnd, owner);
    SetCursor(previousCursor);
    // The owner may have gone while the notice was up, so it is looked up again before being
    // repainted.
    if (core::FindWindow(owner)) UpdateWindow(owner);
    // Paint puts the old font back each time, so none of these is still selected in a device
    // context.
    for (HFONT font : {state.big, state.text, state.hint}) DeleteObject(font);
}

}  // namespace

void ShowPrintNotice(const std::string& title, const std::string& reason) {
    try {
        ShowNotice(title, reason);
    } catch (const std::bad_alloc&) {
        // Prints the reason already in hand, as building another string could fail again.
        std::fprintf(stderr, "pintaloo: printing: %s (no memory left to say so on the screen)\n", reason.c_str());
    }
}

void ShowOutOfMemoryNotice() {
    // Comes first because fixed text needs no string built, while the notice below does.
    std::fprintf(stderr, "pintaloo: printing: out of memory; the picture was not printed\n");
    ShowPrintNotice(Tr(kNotPrinted), Tr("There was not enough memory to print it. Closing other programs may help."));
}

// Calls reason twice, once for stderr with Untranslated and once for the screen with Tr, so it
// must bear being run again and take its wording through say.
void ReportNotPrinted(const std::function<std::string(SayText say)>& reason) {
    std::fprintf(stderr, "pintaloo: printing: %s\n", reason(Untranslated).c_str());
    ShowPrintNotice(Tr(kNotPrinted), reason(Tr));
}

}  // namespace platform::print
