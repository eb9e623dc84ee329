/*
 * Runs modal screens from templates built in memory. RunDialog hands a template and one of the two
 * procedures to the system, which sends that procedure messages until EndDialog makes RunDialog
 * return. Each procedure centres its window, erases the background by drawing a picture and draws
 * its button through DrawButtonFace. InputLocked is raised here by the ending screen alone, from
 * its creation to its OK.
 */
#include "screen/dialogs.h"

#include "diag/log.h"
#include "pages/screen_geometry.h"
#include "screen/bitmap_copy.h"
#include "screen/colouring_screen.h"
#include "screen/font_set.h"
#include "screen/string_table.h"
#include "platform/language.h"

namespace {

constexpr int ScreenWidth = layout::kScreenWidth;
constexpr int ScreenHeight = layout::kScreenHeight;
constexpr int DialogFontEntry = 1;  // 10 points

// A count, not a flag: when a dialog run from within another ends, 2 drops to 1 and DialogRunning
// stays true.
int RunningDialogs = 0;

}  // namespace

int InputLocked = 0;
HBRUSH NullBrush = nullptr;

bool DialogRunning() { return RunningDialogs > 0; }

void ResetDialogStateForTests() {
    RunningDialogs = 0;
    InputLocked = 0;
}

INT_PTR RunDialog(HWND owner, int number, DLGPROC proc, LPARAM param) {
    HGLOBAL block = BuildDialogTemplate(number);
    if (block == nullptr) {
        MessageBoxA(owner, Tr("Insufficient memory."), LoadText(5, 1), MB_OK);
        return 0;
    }
    const auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(GlobalLock(block));
    ++RunningDialogs;
    // Returns only once the dialog has closed and handles messages meanwhile, so the count is
    // raised around it. A result of -1, meaning the dialog could not be made, reaches the caller
    // unchanged.
    const INT_PTR result = DialogBoxIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate, owner, proc, param);
    --RunningDialogs;
    LogLastError();
    GlobalUnlock(block);
    GlobalFree(block);
    return result;
}

void CentreDialog(HWND dialog, int number, int offset) {
    RECT bounds{};
    GetWindowRect(dialog, &bounds);
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;
    // Half the space left over goes on each side: a dialog 400 wide on a width of 1024 starts at
    // 312.
    MoveWindow(dialog, (ScreenWidth - width) / 2, (ScreenHeight - height) / 2 + offset, width, height, FALSE);
    LogLastError();

    // AboutDialogProc passes -1 and stops here, so its controls keep their font.
    if (number < 0 || number >= DialogCount) return;
    for (const DialogItemDescription* item = DialogItemLists[number]; item != nullptr && item->windowClass != nullptr;
         ++item) {
        SendMessageA(GetDlgItem(dialog, item->id), WM_SETFONT,
                     reinterpret_cast<WPARAM>(BoldFonts.Font(DialogFontEntry)), FALSE);
    }
}

int DrawBitmapResource(HDC target, const char* name, int x, int y) {
    DrawWholeBitmapResource(target, name, x, y);
    return 1;
}

HBRUSH SetDialogColours(HDC dc) {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0);
    // Text lies on the picture already drawn: its background is transparent and this brush paints
    // nothing.
    return NullBrush;
}

INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        CentreDialog(dialog, -1, 0);
        return 1;
    case WM_ERASEBKGND:
        DrawBitmapResource(reinterpret_cast<HDC>(wParam), "AboutTextFrame", 0, 0);
        // Nonzero tells the system that the background is done, so it does not erase over the
        // picture.
        return 1;
    case WM_DRAWITEM:
        return DrawButtonFace(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), "OKButtonDownAbout",
                              "OKButtonUpAbout");
    case WM_COMMAND:
        // The whole parameter: only a click or the default-button command ends the screen.
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dialog, static_cast<INT_PTR>(wParam));
            return 1;
        }
        return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(SetDialogColours(reinterpret_cast<HDC>(wParam)));
    default:
        return 0;
    }
}

INT_PTR EndingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        CentreDialog(dialog, EndingDialog, 0);
        InputLocked = 1;
        return 1;
    case WM_ERASEBKGND:
        DrawBitmapResource(reinterpret_cast<HDC>(wParam), "EndingScrn", 0, 0);
        return 1;
    case WM_DRAWITEM:
        return DrawButtonFace(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), "QuitBtnDnEnd", "QuitBtnUpEnd");
    case WM_COMMAND:
        // Escape (IDCANCEL) is ignored: the ending screen closes only through its button or Enter.
        if (wParam == IDOK) {
            // EndDialog only marks the dialog for closing; the lock is lifted before RunDialog
            // returns.
            EndDialog(dialog, IDOK);
            InputLocked = 0;
            return 1;
        }
        return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<INT_PTR>(SetDialogColours(reinterpret_cast<HDC>(wParam)));
    default:
        return 0;
    }
}
