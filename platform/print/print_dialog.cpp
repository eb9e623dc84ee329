/*
 * Shows the print dialog over the whole screen and lets the user choose destination and
 * orientation. RunPrintDialog hangs a DialogState on the window and runs a modal loop;
 * PrintDialogProc finds that state again and passes mouse, keys and painting to the handlers. The
 * handlers write straight into the caller's DialogChoice and ask for a repaint, so changes stay
 * there even after Cancel. Paint also settles the height of the buttons, which the later hit tests
 * rely on.
 */
#include "platform/print/print_dialog.h"

#include <algorithm>
#include <cstring>

#include "platform/window/public.h"
#include "platform/gdi.h"
#include "platform/language.h"
#include "platform/print/print_dialog_layout.h"
#include "platform/print/print_drawing.h"
#include "platform/print/print_note.h"

namespace platform::print {
namespace {

using namespace layout;
using namespace drawing;

constexpr const char* kClassName = "#printdialog";
enum class Part { None, Landscape, Portrait, Print, Cancel };

// Lives on RunPrintDialog's stack for one showing of the dialog. It owns the four fonts, while
// choice belongs to the caller.
struct DialogState {
    DialogChoice* choice = nullptr;
    int firstRow = 0;  // the destination shown in the list's top row
    Part pressed = Part::None;
    HFONT title = nullptr;
    HFONT big = nullptr;
    HFONT caption = nullptr;
    HFONT hint = nullptr;
    int buttonsShortenedBy = 0;  // as last drawn: the room the note's lines past its first took
};

// Print and Cancel lose height at the bottom for the note's lines past its first.
RECT Button(const RECT& r, const DialogState& state) {
    // Drawing and hit testing both take the rectangle from here, so a click counts exactly where
    // the button was last drawn.
    return RECT{r.left, r.top, r.right, r.bottom - state.buttonsShortenedBy};
}

// A face with a dark edge and a lighter top band, like the program's buttons.
void Face(HDC hdc, const RECT& r, COLORREF edge, COLORREF face, int edgeWidth) {
    Fill(hdc, r, edge);
    const RECT inner = Shrunk(r, edgeWidth);
    Fill(hdc, inner, face);
    // Half way to white, channel by channel.
    const COLORREF shine = ((face & 0xFEFEFEu) >> 1) + 0x7F7F7Fu;
    // The band is a seventh of the inner height: a face 70 high inside its edge gets one 10 high,
    // starting 3 below the top.
    Fill(hdc, RECT{inner.left + 6, inner.top + 3, inner.right - 6, inner.top + 3 + (inner.bottom - inner.top) / 7},
         shine);
}

void RightText(HDC hdc, HFONT font, const std::string& text, int y) {
    Text(hdc, font, kInk, text, kListRight - Extent(hdc, font, text).cx, y);
}

void DrawBackground(HDC hdc) {
    Fill(hdc, RECT{0, 0, platform::kScreenWidth, platform::kScreenHeight}, kSky);
    HBRUSH dot = CreateSolidBrush(kSkyDot);
    // Every second row of dots is shifted by half a step: the row at y 4 starts at x 4, the row at
    // 16 starts at x 10, and the one at 28 at x 4 again.
    for (int y = 4; y < platform::kScreenHeight; y += 12)
        for (int x = (y / 12) % 2 * 6 + 4; x < platform::kScreenWidth; x += 12) {
            const RECT r{x, y, x + 4, y + 4};
            FillRect(hdc, &r, dot);
        }
    DeleteObject(dot);
    // Each fill covers the middle of the one before, which leaves a brown and an orange ring, 6
    // wide each, around the cream.
    Fill(hdc, kPanel, kBrown);
    Fill(hdc, Shrunk(kPanel, 6), kOrange);
    Fill(hdc, Shrunk(kPanel, 12), kCream);
}

void DrawList(HDC hdc, const DialogState& state) {
    const DialogChoice& choice = *state.choice;
    const int count = static_cast<int>(choice.destinations.size());
    for (int row = 0; row < kVisibleRows && state.firstRow + row < count; ++row) {
        const int index = state.firstRow + row;
        const bool chosen = index == choice.selected;
        const RECT r = Row(row);
        Face(hdc, r, chosen ? kBrown : RGB(200, 160, 110), chosen ? kChosen : kWhite, chosen ? 5 : 3);
        // The 48 is 24 free on each side, matching the 24 at which the label starts below.
        const std::string label = Fitted(hdc, state.big, choice.destinations[index], r.right - r.left - 48);
        const SIZE size = Extent(hdc, state.big, label);
        Text(hdc, state.big, kInk, label, r.left + 24, (r.top + r.bottom - size.cy) / 2);
    }
    // A word at the list's corner tells that more destinations lie above or below.
    if (state.firstRow > 0) RightText(hdc, state.hint, Tr("more above (Up key)"), kListCaptionY + 6);
    if (state.firstRow + kVisibleRows < count) RightText(hdc, state.hint, Tr("more below (Down key)"), kMoreBelowY);
}

void DrawToggle(HDC hdc, const DialogState& state, const RECT& r, const char* label, bool on) {
    Face(hdc, r, on ? kBrown : RGB(200, 160, 110), on ? kChosen : kWhite, on ? 5 : 3);
    CentredText(hdc, state.big, kInk, label, r);
}

void DrawButton(HDC hdc, const DialogState& state, const RECT& r, const char* label, COLORREF edge, COLORREF face,
                bool pressed) {
    const RECT at = pressed ? RECT{r.left + 3, r.top + 3, r.right + 3, r.bottom + 3} : r;
    Face(hdc, at, edge, face, 5);
    // The shadow is drawn first, in the edge colour and 2 down and right, so the white label lies
    // on top of it.
    const RECT shadow{at.left + 2, at.top + 2, at.right + 2, at.bottom + 2};
    CentredText(hdc, state.title, edge, label, shadow);
    CentredText(hdc, state.title, kWhite, label, at);
}

void Paint(HWND hwnd, DialogState& state) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd, &ps);
    // Composed off-screen and copied in one piece, so the dialog never shows half drawn.
    HDC hdc = CreateCompatibleDC(screen);
    HBITMAP canvas = CreateCompatibleBitmap(screen, platform::kScreenWidth, platform::kScreenHeight);
    HGDIOBJ oldBitmap = SelectObject(hdc, canvas);
    HGDIOBJ oldFont = SelectObject(hdc, state.title);
    SetBkMode(hdc, TRANSPARENT);
    DrawBackground(hdc);
    CentredText(hdc, state.title, kInk, Tr("Print the picture"),
                RECT{kPanel.left, kTitleY, kPanel.right, kTitleY + 56});
    Text(hdc, state.caption, kInk, Tr("Where to:"), kListLeft, kListCaptionY);
    DrawList(hdc, state);
    Text(hdc, state.caption, kInk, Tr("Paper:"), kListLeft, kPaperCaptionY);
    DrawToggle(hdc, state, kLandscape, Tr("Landscape"), state.choice->landscape);
    DrawToggle(hdc, state, kPortrait, Tr("Portrait"), !state.choice->landscape);
    // The note's last line stands in the band under the buttons; a longer note's other lines stand
    // above it, where the buttons give up height for them, down to a list row's height.
    const std::vector<DialogNote>& notes = state.choice->notes;
    const int selected = state.choice->selected;
    const int lineHeight = Extent(hdc, state.hint, "Ag").cy;
    const int maxLines = 1 + (kPrint.bottom - kPrint.top - kShortestButton) / std::max(1, lineHeight);
    // There may be fewer notes than destinations; a destination without one gets no lines and
    // full-height buttons.
    const std::vector<std::string> lines =
        selected < static_cast<int>(notes.size())
            ? NoteLines(hdc, state.hint, notes[selected], kListRight - kListLeft, maxLines)
            : std::vector<std::string>{};
    const int count = static_cast<int>(lines.size());
    // Three lines of 20 take 40 from the buttons, one line or none takes nothing. It must be set
    // before the buttons are drawn, since Button() reads it.
    state.buttonsShortenedBy = std::max(0, count - 1) * lineHeight;
    DrawButton(hdc, state, Button(kPrint, state), Tr("Print"), kGreenEdge, kGreen, state.pressed == Part::Print);
    DrawButton(hdc, state, Button(kCancel, state), Tr("Cancel"), kRedEdge, kRed, state.pressed == Part::Cancel);
    for (int i = 0; i < count; ++i) {
        // Counted up from the last line, which stands at kHintY: three lines of 20 start at kHintY
        // - 40, kHintY - 20 and kHintY.
        const int y = kHintY - (count - 1 - i) * lineHeight;
        CentredText(hdc, state.hint, kInk, lines[i], RECT{kPanel.left, y, kPanel.right, y + kHintHeight});
    }
    BitBlt(screen, 0, 0, platform::kScreenWidth, platform::kScreenHeight, hdc, 0, 0, SRCCOPY);
    // The old font and bitmap go back first, because an object still selected into a device
    // context must not be deleted. The title font itself is released by RunPrintDialog.
    SelectObject(hdc, oldFont);
    SelectObject(hdc, oldBitmap);
    DeleteObject(canvas);
    DeleteDC(hdc);
    EndPaint(hwnd, &ps);
}

// Moves the choice and scrolls the list just enough to show it. An index past either end stops at
// that end, so callers may pass selected - 1 or + 1 unchecked. The list must not be empty, or the
// clamp would have its limits reversed; RunPrintDialog sees to that.
void Select(HWND hwnd, DialogState& state, int index) {
    DialogChoice& choice = *state.choice;
    const int count = static_cast<int>(choice.destinations.size());
    choice.selected = std::clamp(index, 0, count - 1);
    // With four visible rows and destination 6 chosen, the top row may be 3 to 6: a top of 0
    // becomes 3, and a top of 5 stays. The lower limit can be negative near the start, but a top
    // row that began at 0 or more never falls below 0.
    state.firstRow = std::clamp(state.firstRow, choice.selected - kVisibleRows + 1, choice.selected);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void SetLandscape(HWND hwnd, DialogState& state, bool landscape) {
    state.choice->landscape = landscape;
    InvalidateRect(hwnd, nullptr, FALSE);
}

Part PartAt(const DialogState& state, int x, int y) {
    if (Inside(kLandscape, x, y)) return Part::Landscape;
    if (Inside(kPortrait, x, y)) return Part::Portrait;
    if (Inside(Button(kPrint, state), x, y)) return Part::Print;
    if (Inside(Button(kCancel, state), x, y)) return Part::Cancel;
    return Part::None;
}

void OnMouseDown(HWND hwnd, DialogState& state, int x, int y) {
    // The words above and below the list scroll it, for a parent with only the mouse.
    const int count = static_cast<int>(state.choice->destinations.size());
    // Scrolling moves one row a click and leaves the selection alone, so the chosen row can go out
    // of view; the next Select brings it back.
    if (x >= kListLeft && x < kListRight) {
        if (y >= kListCaptionY && y < kListTop && state.firstRow > 0) --state.firstRow;
        if (y >= kMoreBelowY && y < kPaperCaptionY && state.firstRow + kVisibleRows < count) ++state.firstRow;
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    for (int row = 0; row < kVisibleRows; ++row) {
        if (Inside(Row(row), x, y) && state.firstRow + row < count) {
            // The clicked row is already in view, so Select leaves firstRow as it is and the
            // remaining rows are tested against the same positions.
            Select(hwnd, state, state.firstRow + row);
        }
    }
    const Part part = PartAt(state, x, y);
    // The orientation changes on the press itself, while Print and Cancel only become pressed here
    // and wait for the release.
    if (part == Part::Landscape || part == Part::Portrait) SetLandscape(hwnd, state, part == Part::Landscape);
    if (part == Part::Print || part == Part::Cancel) {
        state.pressed = part;
        // With the capture the release reaches this window wherever the mouse is by then, so a
        // button cannot stay pressed.
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

// A button acts when it is released over itself, so a child can slide off to change their mind.
void OnMouseUp(HWND hwnd, DialogState& state, int x, int y) {
    const Part pressed = state.pressed;
    // A release with no button pressed, such as the end of a click on a list row, does nothing.
    if (pressed == Part::None) return;
    state.pressed = Part::None;
    ReleaseCapture();
    InvalidateRect(hwnd, nullptr, FALSE);
    // Tested against the button's resting place, not the 3-pixel shift it is drawn with while
    // pressed.
    if (PartAt(state, x, y) == pressed) EndDialog(hwnd, pressed == Part::Print ? IDOK : IDCANCEL);
}

void OnKey(HWND hwnd, DialogState& state, UINT vk) {
    switch (vk) {
        case VK_UP: Select(hwnd, state, state.choice->selected - 1); break;
        case VK_DOWN: Select(hwnd, state, state.choice->selected + 1); break;
        case VK_LEFT: SetLandscape(hwnd, state, true); break;
        case VK_RIGHT: SetLandscape(hwnd, state, false); break;
        default: break;
    }
}

LRESULT CALLBACK PrintDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<DialogState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    // Messages that arrive while the window is being created come before RunPrintDialog has
    // attached the state, so they get the default handling.
    if (state == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT: Paint(hwnd, *state); return 0;
        // Says the background is done: Paint covers the whole window, and erasing it first would
        // only flicker.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN: OnMouseDown(hwnd, *state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case WM_LBUTTONUP: OnMouseUp(hwnd, *state, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)); return 0;
        case WM_KEYDOWN: OnKey(hwnd, *state, static_cast<UINT>(wParam)); return 0;
        case WM_COMMAND:
            // The command's id becomes the dialog's result as it is, and RunPrintDialog compares
            // it with IDOK.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, LOWORD(wParam));
            return 0;
        case WM_CLOSE: EndDialog(hwnd, IDCANCEL); return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void RegisterDialogClass() {
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = PrintDialogProc;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.lpszClassName = kClassName;
    RegisterClassExA(&cls);  // fails harmlessly when the class is there from an earlier print
}

HFONT BoldFont(int height) { return CreateFontA(height, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "arial bold"); }

}  // namespace

// Returns true only when the dialog ended with Print. False covers Cancel, an empty list, a window
// that could not be made and a loop that stopped without a result.
bool RunPrintDialog(HWND ownerHandle, DialogChoice& choice) {
    if (choice.destinations.empty()) return false;
    RegisterDialogClass();
    DialogState state;
    state.choice = &choice;
    // The caller's index may be out of range, for example when a remembered printer is gone, and
    // is brought to the nearest destination.
    choice.selected = std::clamp(choice.selected, 0, static_cast<int>(choice.destinations.size()) - 1);
    // Scrolls only if needed to show the choice: with four visible rows, destination 6 puts 3 on
    // top, and destination 2 leaves 0 there.
    state.firstRow = std::max(0, choice.selected - kVisibleRows + 1);
    // Only the owner's handle is kept: a session that ends under the dialog destroys the owner.
    core::Window* topOwner = ownerHandle ? core::TopLevelOf(core::FindWindow(ownerHandle)) : nullptr;
    HWND owner = topOwner ? topOwner->handle() : nullptr;
    HWND hwnd = CreateWindowExA(0, kClassName, "Print", WS_POPUP, 0, 0, platform::kScreenWidth,
                                platform::kScreenHeight, owner, nullptr, nullptr, nullptr);
    core::Window* window = core::FindWindow(hwnd);
    // Leaves before the fonts are made, so there is nothing to release on this path.
    if (window == nullptr) return false;
    state.title = BoldFont(kTitleFont);
    state.big = BoldFont(kBigFont);
    state.caption = BoldFont(kCaptionFont);
    state.hint = BoldFont(kHintFont);
    // Attached only once the fonts exist, because from here on a WM_PAINT reaches Paint, which
    // uses them.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    const core::ModalEnd end = core::RunModalLoop(hwnd, owner);
    // The result counts only if the dialog was really ended; a loop stopped in another way must
    // not start a print.
    const bool print = end.ended && end.result == IDOK;
    const bool ownerThere = owner != nullptr && core::FindWindow(owner) != nullptr;
    // The job that follows does not wait for the message loop: show what the dialog covered now.
    if (ownerThere) UpdateWindow(owner);
    for (HFONT font : {state.title, state.big, state.caption, state.hint}) DeleteObject(font);
    return print;
}

}  // namespace platform::print
