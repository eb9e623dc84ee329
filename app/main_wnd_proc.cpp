// The main window's procedure: routes every message to its handler.
#include "app/app.h"
#include "app/app_globals.h"
#include "app/page_autosave.h"
#include "app/page_sequence.h"
#include "app/page_undo.h"
#include "diag/log.h"
#include "music/music_controller.h"
#include "music/sound_effects.h"
#include "music/sound_numbers.h"
#include "pages/load_pages.h"
#include "print/c_printer.h"
#include "screen/button_layout.h"
#include "screen/colouring_screen.h"
#include "screen/command_ids.h"
#include "screen/dialogs.h"
#include "screen/intro_screen.h"
#include "screen/operation_state.h"

int ScreenState = IntroPending;
int PrinterValue = 0;

namespace {

// Set while the ending screen runs inside WM_CLOSE; a further close request then ends that screen.
HWND EndingScreen = nullptr;
// The Quit command has already closed the music and saved the page.
bool SavedForClose = false;

}  // namespace

void ResetWindowProcStateForTests() {
    ScreenState = IntroPending;
    PrinterValue = 0;
    EndingScreen = nullptr;
    SavedForClose = false;
}

namespace {

void Repress(HWND button) {
    SendMessageA(button, BM_SETSTATE, TRUE, 0);
    SendMessageA(button, BM_SETSTATE, FALSE, 0);
}

void SavePageAndCloseMusic(SaveFailureReport report = SaveFailureReport::ShowFirstFailure) {
    TheMusicController.CloseMusic();
    if (ScreenState == MainScreen) SaveCurrentPage(report);
    SavedForClose = true;
}

INT_PTR EndingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) EndingScreen = dialog;
    return EndingDialogProc(dialog, message, wParam, lParam);
}

LRESULT OnClose(HWND window) {
    if (EndingScreen) {
        // Asked again while the ending screen is up (a logout, say): end it as its button would.
        SendMessageA(EndingScreen, WM_COMMAND, IDOK, 0);
        return 0;
    }
    // A close that does not come from Quit must not lose the child's colouring either.
    if (!SavedForClose) SavePageAndCloseMusic();
    RunDialog(window, 3, EndingProc, 0);
    EndingScreen = nullptr;
    DestroyWindow(window);
    return 0;
}

// The session ends (logout, shutdown, the terminal closed): nobody is there to click the ending
// screen, so keep the colouring and end at once. Destroying the window posts the quit message, which
// also ends the ending or About screen if one is up.
LRESULT OnEndSession(HWND window, WPARAM ending) {
    if (!ending) return 0;
    LogMessage("MainWndProc : WM_ENDSESSION");
    // A box here would hold the logout until somebody answers it.
    if (!SavedForClose) SavePageAndCloseMusic(SaveFailureReport::LogOnly);
    DestroyWindow(window);
    return 0;
}

// The session may end soon, and the process with it before any further message (a logout asks
// first; a tablet may kill a hidden browser tab later without a word): keep the colouring now,
// without a box, and go on as before. WM_ENDSESSION says later whether it ended.
LRESULT OnQueryEndSession() {
    LogMessage("MainWndProc : WM_QUERYENDSESSION");
    if (!SavedForClose && ScreenState == MainScreen) SaveCurrentPage(SaveFailureReport::LogOnly);
    return TRUE;
}

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
    int id = LOWORD(wParam);
    if (id >= IDM_FAMILY0 && id <= IDM_FAMILY0 + 7) {
        SelectFamily(id);
        return 0;
    }
    if (id >= IDM_SHADE0 && id <= IDM_SHADE0 + 27) {
        SelectShade(id);
        return 0;
    }
    switch (id) {
    case IDM_QUIT:
        // A second Quit queued behind the first must not end the ending screen at once.
        if (SavedForClose) return 0;
        SavePageAndCloseMusic();
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    case IDM_PRINT: {
        // Printing is where memory and the print system fail most; the colouring is on disk first.
        if (ScreenState == MainScreen) SaveCurrentPage();
        CPrinter job(window, "Math Pintaloo: Printing", BusyPattern{BeginBusy, EndBusy});
        SetFocus(window);
        return 1;
    }
    case IDM_CLEAR:
        LogMessage("MainWndProc : IDM_CLEAR");
        return OnClear(window);
    case IDM_INFO:
        RunDialog(window, 0, AboutDialogProc, 0);
        SetFocus(window);
        return 1;
    case IDM_UPARR:
        LogMessage("IDM_UPARR");
        return OnPreviousPage(window);
    case IDM_DNARR:
        LogMessage("IDM_DNARR");
        return OnNextPage(window);
    case IDM_OK:
        return OnIntroOk(window);
    case IDM_UNDO:
        return OnUndo(window);
    case IDM_REDO:
        return OnRedo(window);
    default:
        return DefWindowProcA(window, WM_COMMAND, wParam, lParam);
    }
}

}  // namespace

void SelectFamily(int id) {
    int previousRow = CurrentFamilyId - IDM_FAMILY0;
    PlaySoundEffect(sounds::kClick);
    CurrentFamilyId = id;
    ShadeBase = (id - IDM_FAMILY0) * 28;
    ColourIndex = CurrentShadeId + ShadeBase - 2007;
    Repress(FamilyButtons[previousRow].window);
    for (const ControlRecord& shade : ShadeButtons) Repress(shade.window);
}

void SelectShade(int id) {
    int previousRow = CurrentShadeId - IDM_SHADE0;
    PlaySoundEffect(sounds::kClick);
    CurrentShadeId = id;
    ColourIndex = id + ShadeBase - 2007;
    Repress(ShadeButtons[previousRow].window);
}

int OnPaint(HWND window) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(window, &ps);
    if (ScreenState == MainScreen) PaintColouringScreen(window, hdc, PageSequence::Instance().TitleCell());
    if (ScreenState == IntroPending) {
        ScreenState = IntroShown;
        PostMessageA(window, UWM_CREATEOKBUTTON, 0, 0);
    }
    if (ScreenState != MainScreen) {
        IntroScreen intro(hdc);
    }
    EndPaint(window, &ps);
    if (ScreenState == LeavingIntro) {
        ScreenState = MainScreen;
        PostMessageA(window, UWM_CREATECONTROLS, 0, 0);
        LoadFirstLoadablePage();
        CurrentCursor = EditCursor;
        SetCursor(CurrentCursor);
    }
    return 0;
}

int OnIntroOk(HWND window) {
    LogMessage("ALL_PAGES");
    PrinterValue = 0;
    HFILE file = _lopen("printer.dta", OF_READWRITE | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) {
        file = _lcreat("printer.dta", 0);
        if (file != HFILE_ERROR) _lwrite(file, reinterpret_cast<LPCCH>(&PrinterValue), 4);
    }
    if (file != HFILE_ERROR) {
        _llseek(file, 0, FILE_BEGIN);
        int value = 0;
        // A file shorter than four bytes leaves the value at 0.
        if (_lread(file, &value, 4) == 4) PrinterValue = value;
        _lclose(file);
    }
    EnableWindow(window, FALSE);
    InputLocked = 0;
    ScreenState = LeavingIntro;
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

int OnClear(HWND window) {
    LoadPages& pages = LoadPages::Instance();
    if (!pages.HasPage() || pages.IsCleared()) return 0;
    const std::vector<BYTE> before = PagePixelsNow();
    BeginBusy(window);
    pages.ClearPicDib(window);
    EndBusy(window);
    RecordPageChange(ChangeKind::Clear, before);
    pages.MarkCleared();
    NotePageChanged();
    SetFocus(window);
    return 0;
}

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return OnCreate(window);
    case WM_DESTROY:
        return OnDestroy(window);
    case WM_SETFOCUS:
        SetCursor(CurrentCursor);
        return 0;
    case WM_KILLFOCUS:
        return 0;
    case WM_PAINT:
        return OnPaint(window);
    case WM_CLOSE:
        return OnClose(window);
    case WM_QUERYENDSESSION:
        return OnQueryEndSession();
    case WM_ENDSESSION:
        return OnEndSession(window, wParam);
    case WM_ACTIVATEAPP:
        TheMusicController.OnActivateApp(wParam);
        return 0;
    case WM_SETCURSOR:
        SetCursor(CurrentCursor);
        SetFocus(window);
        return 0;
    case WM_DRAWITEM:
        return DrawControl(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_KEYDOWN:
        // A fill or clear in progress takes no new operation; the busy pattern drops these afterwards.
        if (OperationRunning()) return 0;
        return OnKeyDown(window, wParam);
    case WM_CHAR:
        if (InputLocked == 1 || OperationRunning()) return 0;
        return OnChar(window, wParam);
    case WM_COMMAND:
        if (InputLocked == 1 || OperationRunning()) return 0;
        return OnCommand(window, wParam, lParam);
    case WM_TIMER:
        // Quiet ticks keep the colouring on disk; after Quit or a close the page is saved already.
        if (ScreenState == MainScreen && !SavedForClose && !OperationRunning()) SaveChangedPageWhenDue();
        return 0;
    case WM_MOUSEMOVE:
        if (InputLocked == 1) return 0;
        if (GetFocus() != window) SetFocus(window);
        return OnMouseMove(window, lParam);
    case WM_LBUTTONDOWN:
        if (InputLocked == 1 || OperationRunning()) return 0;
        return OnLeftButtonDown(window, lParam);
    case UWM_CREATECONTROLS:
        return CreateMainControls(window);
    case UWM_CREATEOKBUTTON:
        return CreateOkButton(window);
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
