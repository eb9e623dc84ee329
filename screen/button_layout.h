// The buttons of the intro and colouring screens: their fixed places on the frame, their images and
// the colour selection that decides which face they show.
#pragma once
#include "platform/platform.h"

struct ControlRecord {
    HWND window;  // null until created, and again after destruction
    int id;       // control id, also the command the button sends
    int x;
    int y;
    int width;
    int height;
};

constexpr int CommandButtonCount = 7;  // row 0 is the intro's OK button
constexpr int FamilyButtonCount = 8;
constexpr int ShadeButtonCount = 28;
constexpr int ShadeBitmapCount = FamilyButtonCount * ShadeButtonCount;

extern ControlRecord CommandButtons[CommandButtonCount];
extern ControlRecord FamilyButtons[FamilyButtonCount];
extern ControlRecord ShadeButtons[ShadeButtonCount];

// Indexed by command id - 1001; slot 3 (id 1004) stays empty.
extern HBITMAP CommandUpBitmaps[CommandButtonCount];
extern HBITMAP CommandDownBitmaps[CommandButtonCount];
// Indexed by family id - 2000: upper half the normal face, lower half the selected face.
extern HBITMAP FamilyBitmaps[FamilyButtonCount];
// Indexed by 28 * family + shade: left half the normal face, right half the selected face.
extern HBITMAP ShadeBitmaps[ShadeBitmapCount];

extern int CurrentFamilyId;
extern int ShadeBase;
extern int CurrentShadeId;
extern int ColourIndex;
// No button made yet and the first family and shade chosen, as at process start. Tests only.
void ResetButtonsForTests();

// Creates the 42 colouring-screen buttons, loads their 244 images and invalidates the main window.
int CreateMainControls(HWND mainWindow);
int CreateOkButton(HWND mainWindow);
void DestroyOkButton();
