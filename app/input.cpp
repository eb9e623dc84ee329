// Keys and the mouse on the main window. A key never runs a command itself: it shows the button
// pressed for a moment and posts the command the button would send.
#include "app/app.h"
#include "app/app_globals.h"
#include "app/page_autosave.h"
#include "app/page_undo.h"
#include "diag/log.h"
#include "pages/load_pages.h"
#include "pages/screen_geometry.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"

namespace {

// The window thread sleeps this long while a button is shown pressed, so no other message is
// handled meanwhile.
constexpr DWORD kPulseMs = 125;

// The values index CommandButtons, so their order must stay that of its rows.
enum CommandRow { OkRow = 0, QuitRow, PrintRow, ClearRow, InfoRow, UpRow, DownRow };

void PostCommand(HWND window, int id) { PostMessageA(window, WM_COMMAND, static_cast<WPARAM>(id), 0); }

// The high bit of the state means down; the low bit, a toggle, is masked off.
bool KeyIsDown(UINT key) { return (GetKeyState(static_cast<int>(key)) & 0x8000) != 0; }

}  // namespace

// The button is changed by SendMessageA, not by a post, so it has taken the pressed state before
// the sleep begins and the released one before the caller posts its command.
void PulseButton(HWND button) {
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    Sleep(kPulseMs);
    SendMessageA(button, BM_SETSTATE, FALSE, 0);
}

// The letters work in both cases and only on the colouring screen. On the intro a character does
// nothing but bring the focus back to the window.
int OnChar(HWND window, WPARAM character) {
    if (ScreenState == MainScreen) {
        switch (character) {
        case 'Q':
        case 'q':
            PulseButton(CommandButtons[QuitRow].window);
            // A second wait of the same length leaves the released button in view before the
            // command goes out, 250 ms after the key.
            Sleep(kPulseMs);
            PostCommand(window, IDM_QUIT);
            break;
        case 'P':
        case 'p':
            PulseButton(CommandButtons[PrintRow].window);
            PostCommand(window, IDM_PRINT);
            break;
        case 'C':
        case 'c':
            PulseButton(CommandButtons[ClearRow].window);
            PostCommand(window, IDM_CLEAR);
            break;
        case 'I':
        case 'i':
            LogMessage("BINFO %i", 3);
            PulseButton(CommandButtons[InfoRow].window);
            PostCommand(window, IDM_INFO);
            break;
        default:
            break;
        }
    }
    SetFocus(window);
    return 0;
}

int OnKeyDown(HWND window, WPARAM key) {
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        // On the colouring screen these two keys do nothing, because OK belongs to the intro.
        if (ScreenState != MainScreen) {
            PulseButton(CommandButtons[OkRow].window);
            PostCommand(window, IDM_OK);
        }
        break;
    case VK_PRIOR:
    case VK_LEFT:
    case VK_UP:
        if (ScreenState == MainScreen) {
            // The steps of PulseButton are written out here so that log lines can stand between
            // them.
            HWND up = CommandButtons[UpRow].window;
            LogMessage("VK_UP VK_LEFT");
            SendMessageA(up, BM_SETSTATE, TRUE, 0);
            Sleep(kPulseMs);
            LogMessage("VK_UP VK_LEFT Time delay");
            SendMessageA(up, BM_SETSTATE, FALSE, 0);
            LogMessage("VK_UP VK_LEFT PostMessage %i", IDM_UPARR);
            PostCommand(window, IDM_UPARR);
        }
        break;
    case VK_NEXT:
    case VK_RIGHT:
    case VK_DOWN:
        if (ScreenState == MainScreen) {
            LogMessage("VK_DOWN VK_RIGHT");
            PulseButton(CommandButtons[DownRow].window);
            PostCommand(window, IDM_DNARR);
        }
        break;
    case VK_BACK:
        if (ScreenState == MainScreen) PostCommand(window, IDM_UNDO);
        break;
    // WM_KEYDOWN carries the same code for z and Z, so Shift is asked for separately and turns
    // undo into redo.
    case 'Z':
        if (ScreenState == MainScreen && KeyIsDown(VK_CONTROL))
            PostCommand(window, KeyIsDown(VK_SHIFT) ? IDM_REDO : IDM_UNDO);
        break;
    case 'Y':
        if (ScreenState == MainScreen && KeyIsDown(VK_CONTROL)) PostCommand(window, IDM_REDO);
        break;
    default:
        break;
    }
    return 0;
}

// EndBusy posts a mouse move that ends up here, which is how the wait cursor gives way to the
// right one after a fill. The coordinates are unsigned: -1 reads as 65535 and so counts as far
// right or far down, not as just before the edge.
int OnMouseMove(HWND, LPARAM position) {
    if (ScreenState != MainScreen) return 0;
    unsigned x = LOWORD(static_cast<std::uintptr_t>(position));
    unsigned y = HIWORD(static_cast<std::uintptr_t>(position));
    const bool onPage =
        x >= layout::kPageLeft && x < layout::kPageRight && y >= layout::kPageTop && y < layout::kPageBottom;
    CurrentCursor = onPage ? EditCursor : ArrowCursor;
    SetCursor(CurrentCursor);
    return 0;
}

int OnLeftButtonDown(HWND window, LPARAM position) {
    int x = static_cast<int>(LOWORD(static_cast<std::uintptr_t>(position))) - layout::kPageLeft;
    int y = static_cast<int>(HIWORD(static_cast<std::uintptr_t>(position))) - layout::kPageTop;
    LoadPages& pages = LoadPages::Instance();
    if (!pages.IsPointOnDIBFillLocation(x, y, ColourIndex)) return 0;
    // The fill changes the pixels in place, so the copy to record against has to be taken first,
    // and only once the point is known to be fillable.
    const std::vector<BYTE> before = PagePixelsNow();
    BeginBusy(window);
    pages.FillPicDib(window, x, y, ColourIndex);
    EndBusy(window);
    RecordPageChange(ChangeKind::Fill, before);
    pages.MarkPainted();
    // Each fill starts the autosave delay afresh.
    NotePageChanged();
    SetFocus(window);
    return 0;
}
