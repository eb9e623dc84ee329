// The frame's border bands and the title strip: loaded once at start-up and kept until the process
// ends, and the title cell that names the current page.
#pragma once
#include "platform/platform.h"

extern HBITMAP TopBottomBorderBitmap;  // "TopBottomBorder", 1024 x 180
extern HBITMAP LeftRightBorderBitmap;  // "LeftRightBorder", 180 x 588
extern HBITMAP TitlesBitmap;           // "Titles", 196 x 2496: 52 cells of 196 x 48

void LoadFrameBitmaps(HINSTANCE instance);
// Deletes the three, as the end of the process would, so a test process can start the program again.
// Tests only.
void ResetFrameBitmapsForTests();
// Copies band titleCell of the title strip to its place on the bottom band.
void DrawTitleCell(HDC hdc, int titleCell);
