// The About and ending screens: modal dialogs over the colouring screen, run from built templates.
#pragma once
#include "platform/platform.h"
#include "screen/dialog_template.h"

// 1 while the ending screen is up: characters, commands, mouse moves and clicks are ignored.
extern int InputLocked;
// The brush the screens' dialogs paint their background with: none. Set when the main window is made.
extern HBRUSH NullBrush;

// The dialog's result, or 0 when its template could not be built (the user is told so).
INT_PTR RunDialog(HWND owner, int number, DLGPROC proc, LPARAM param);
// True while RunDialog runs a screen: its owner must stay disabled until the screen ends.
bool DialogRunning();
// No dialog running and input unlocked, as at process start. Tests only.
void ResetDialogStateForTests();
// Centres the dialog on the screen, offset down by the given pixels; with a dialog number of 0 or
// more its controls also get the 10-point bold font.
void CentreDialog(HWND dialog, int number, int offset);
int DrawBitmapResource(HDC target, const char* name, int x, int y);
HBRUSH SetDialogColours(HDC dc);

INT_PTR AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR EndingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
