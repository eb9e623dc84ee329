// The main window's creation and destruction handlers.
#include "app/app.h"
#include "app/app_globals.h"
#include "music/sound_effects.h"
#include "pages/load_pages.h"
#include "screen/button_layout.h"
#include "screen/dialogs.h"
#include "screen/string_table.h"

// Sets up the palette, cursors and null brush in globals, and on destruction frees the cursor and
// bitmaps, stops the timer, leaves full-screen mode and ends the message loop.
int OnCreate(HWND) {
    LoadPages::Instance().InitPalette();
    ArrowCursor = LoadCursorA(nullptr, IDC_ARROW);
    EditCursor = LoadCursorA(ProgramInstance, "EditCursor");
    WaitCursor = LoadCursorA(nullptr, IDC_WAIT);
    CurrentCursor = ArrowCursor;
    // A stock object belongs to the system, so OnDestroy has no need to delete it.
    NullBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    return 0;
}

int OnDestroy(HWND window) {
    DestroyCursor(EditCursor);
    KillTimer(window, 1);
    ReleaseSoundEffects();
    for (HBITMAP b : CommandUpBitmaps)
        if (b) DeleteObject(b);
    for (HBITMAP b : CommandDownBitmaps)
        if (b) DeleteObject(b);
    for (HBITMAP b : ShadeBitmaps)
        if (b) DeleteObject(b);
    for (HBITMAP b : FamilyBitmaps)
        if (b) DeleteObject(b);
    LeaveFullScreenMode();
    // Only queues WM_QUIT.
    PostQuitMessage(0);
    return 0;
}
