// Message boxes drawn by the layer itself: a caption bar, an icon, the text and OK (and Cancel).
// Enter answers OK, Escape Cancel (or OK when there is no Cancel).
#include "platform/window/message_box.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <sstream>

#include "platform/window/builtin_classes.h"
#include "platform/window/modal_loop.h"
#include "platform/gdi.h"
#include "platform/language.h"

namespace platform::core {
namespace {

// One box lives on the stack of MessageBoxA for as long as the modal loop runs; the window reaches
// it through userData. The button rectangles are in client coordinates, used for both drawing and
// hit testing.
struct Box {
    std::string text;
    std::string caption;
    UINT type = 0;
    std::vector<std::string> lines;
    RECT ok{};
    RECT cancel{};
    bool hasCancel = false;
    HFONT font = nullptr;
};

constexpr int kCaptionHeight = 30;
constexpr int kLineHeight = 22;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 32;

// Guards both records and beeps.
std::mutex recordLock;
std::vector<MessageBoxRecord> records;
int beeps = 0;

// Draws with the font, text colour and background mode that Paint has already selected into hdc.
// The face is inset by 2 pixels, so the edge colour stays visible as a frame.
void DrawButton(HDC hdc, const RECT& r, const char* label) {
    HBRUSH edge = CreateSolidBrush(RGB(90, 90, 90));
    HBRUSH face = CreateSolidBrush(RGB(225, 225, 225));
    FillRect(hdc, &r, edge);
    RECT inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    FillRect(hdc, &inner, face);
    DeleteObject(edge);
    DeleteObject(face);
    SIZE s{};
    GetTextExtentPoint32A(hdc, label, static_cast<int>(std::strlen(label)), &s);
    // Centres the label: on a button from 110 to 210, a label 20 wide starts at (110 + 210 - 20) /
    // 2 = 150.
    TextOutA(hdc, (r.left + r.right - s.cx) / 2, (r.top + r.bottom - s.cy) / 2, label, static_cast<int>(std::strlen(label)));
}

void Paint(HWND hwnd, Box* box) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH border = CreateSolidBrush(RGB(40, 60, 110));
    HBRUSH paper = CreateSolidBrush(RGB(250, 250, 245));
    FillRect(hdc, &rc, border);
    // The client area was just filled with the border colour. The body leaves the top 30 pixels of
    // it as the caption bar and 2 pixels on the other sides as a frame.
    RECT body{2, kCaptionHeight, rc.right - 2, rc.bottom - 2};
    FillRect(hdc, &body, paper);
    HGDIOBJ oldFont = SelectObject(hdc, box->font);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    TextOutA(hdc, 10, 6, box->caption.c_str(), static_cast<int>(box->caption.size()));
    int textLeft = 20;
    // Bits 4 to 7 of the type choose the icon. MB_ICONHAND gives a red mark with "x", any other
    // nonzero value an amber one with "!"; zero draws none and leaves the text at 20.
    UINT icon = box->type & 0xF0;
    if (icon) {
        HBRUSH mark = CreateSolidBrush(icon == MB_ICONHAND ? RGB(200, 30, 30) : RGB(240, 180, 0));
        RECT m{16, kCaptionHeight + 16, 48, kCaptionHeight + 48};
        FillRect(hdc, &m, mark);
        DeleteObject(mark);
        SetTextColor(hdc, RGB(255, 255, 255));
        const char* sign = icon == MB_ICONHAND ? "x" : "!";
        TextOutA(hdc, 28, kCaptionHeight + 21, sign, 1);
        textLeft = 64;
    }
    SetTextColor(hdc, RGB(0, 0, 0));
    int y = kCaptionHeight + 18;
    for (const std::string& line : box->lines) {
        TextOutA(hdc, textLeft, y, line.c_str(), static_cast<int>(line.size()));
        y += kLineHeight;
    }
    DrawButton(hdc, box->ok, Tr("OK"));
    if (box->hasCancel) DrawButton(hdc, box->cancel, Tr("Cancel"));
    // The box's font must be out of the context before MessageBoxA deletes it.
    SelectObject(hdc, oldFont);
    DeleteObject(border);
    DeleteObject(paper);
    EndPaint(hwnd, &ps);
}

// The right and bottom edges are outside, so a button from 52 to 152 takes x = 151 but not 152.
bool In(const RECT& r, LPARAM lp) {
    int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

LRESULT MessageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindow(hwnd);
    auto* box = w ? reinterpret_cast<Box*>(w->userData) : nullptr;
    // Messages sent while CreateWindowExA is still running arrive before MessageBoxA has set
    // userData, so they get the default handling.
    if (!box) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd, box);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) EndDialog(hwnd, IDOK);
        // A box without a Cancel button still has to end on a cancel command, and then answers OK.
        // WM_CLOSE follows the same rule.
        if (LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, box->hasCancel ? IDCANCEL : IDOK);
        return 0;
    case WM_LBUTTONUP:
        if (In(box->ok, lParam)) EndDialog(hwnd, IDOK);
        else if (box->hasCancel && In(box->cancel, lParam)) EndDialog(hwnd, IDCANCEL);
        return 0;
    case WM_CLOSE:
        EndDialog(hwnd, box->hasCancel ? IDCANCEL : IDOK);
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

std::vector<MessageBoxRecord> MessageBoxesShown() {
    std::lock_guard<std::mutex> lock(recordLock);
    return records;
}

int BeepsSounded() {
    std::lock_guard<std::mutex> lock(recordLock);
    return beeps;
}

void ForgetMessageBoxesForTests() {
    std::lock_guard<std::mutex> lock(recordLock);
    records.clear();
    beeps = 0;
}

}  // namespace platform::core

using namespace platform::core;

// Records the box, lays it out from measured text, then blocks in the modal loop until it is
// answered. Null text counts as empty, and a null caption becomes the translated "Error".
int MessageBoxA(HWND ownerHandle, LPCSTR text, LPCSTR caption, UINT type) {
    RegisterBuiltinClasses();
    Box box;
    box.text = text ? text : "";
    box.caption = caption ? caption : Tr("Error");
    box.type = type;
    // The low four bits choose the buttons. Any value other than MB_OKCANCEL shows OK alone.
    box.hasCancel = (type & 0xF) == MB_OKCANCEL;
    {
        // Recorded before the window exists, so a box whose window cannot be created is still
        // listed.
        std::lock_guard<std::mutex> lock(recordLock);
        records.push_back(MessageBoxRecord{box.text, box.caption, type});
    }
    std::istringstream in(box.text);
    // "a\n\nb" gives three lines, the middle one blank; a final newline adds none. Empty text
    // gives no lines at all, hence the blank one added below, which keeps room for a row.
    for (std::string line; std::getline(in, line);) box.lines.push_back(line);
    if (box.lines.empty()) box.lines.push_back("");
    box.font = CreateFontA(-16, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");

    // Measures with the font Paint will use, so the computed width fits what is drawn.
    HDC measure = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(measure, box.font);
    int textWidth = 0;
    for (const std::string& line : box.lines) {
        SIZE s{};
        GetTextExtentPoint32A(measure, line.c_str(), static_cast<int>(line.size()), &s);
        textWidth = std::max<int>(textWidth, s.cx);
    }
    SIZE cs{};
    GetTextExtentPoint32A(measure, box.caption.c_str(), static_cast<int>(box.caption.size()), &cs);
    SelectObject(measure, old);
    DeleteDC(measure);

    int iconSpace = (type & 0xF0) ? 64 : 20;
    // Text 200 wide beside an icon needs 64 + 200 + 30 = 294. If the caption needs less, the lower
    // bound makes the box 320 wide.
    int width = std::clamp<int>(std::max<int>(iconSpace + textWidth + 30, static_cast<int>(cs.cx) + 40), 320, 1000);
    // One line gives 30 + 18 + 22 + 24 + 32 + 16 = 142. The cap of 740 below takes effect from 29
    // lines on.
    int height = kCaptionHeight + 18 + static_cast<int>(box.lines.size()) * kLineHeight + 24 + kButtonHeight + 16;
    height = std::min(height, 740);
    int buttons = box.hasCancel ? 2 : 1;
    // Centres the row of buttons with a gap of 16. At width 320 two buttons start at (320 - 200 -
    // 16) / 2 = 52 and 168, a single one at 110.
    int bx = (width - buttons * kButtonWidth - (buttons - 1) * 16) / 2;
    int by = height - 16 - kButtonHeight;
    box.ok = RECT{bx, by, bx + kButtonWidth, by + kButtonHeight};
    box.cancel = RECT{bx + kButtonWidth + 16, by, bx + 2 * kButtonWidth + 16, by + kButtonHeight};

    Window* owner = ownerHandle ? TopLevelOf(FindWindow(ownerHandle)) : nullptr;
    HWND hwnd = CreateWindowExA(0, "#messagebox", box.caption.c_str(), WS_POPUP, (platform::kScreenWidth - width) / 2,
                                (platform::kScreenHeight - height) / 2, width, height, owner ? owner->handle() : nullptr,
                                nullptr, nullptr, nullptr);
    Window* w = FindWindow(hwnd);
    if (!w) {
        DeleteObject(box.font);
        return 0;
    }
    // A pointer to a local is enough here because the modal loop ends, and the window with it,
    // before this function returns.
    w->userData = reinterpret_cast<LONG_PTR>(&box);
    const ModalEnd end = RunModalLoop(hwnd, owner ? owner->handle() : nullptr);
    // A box destroyed while it ran has no answer of its own and counts as OK.
    const INT_PTR result = end.gone ? IDOK : end.result;
    // Every paint selects this font, so it can go only once the loop is over.
    DeleteObject(box.font);
    return static_cast<int>(result);
}

BOOL MessageBeep(UINT) {
    std::lock_guard<std::mutex> lock(recordLock);
    ++beeps;
    return TRUE;
}
