/*
 * Holds the frame's pictures in shared handles and copies one title out of the strip.
 * LoadFrameBitmaps must come before DrawTitleCell, which draws from TitlesBitmap.
 */
#include "screen/frame_bitmaps.h"

namespace {

constexpr int kTitleCellWidth = 196;
constexpr int kTitleCellHeight = 48;
constexpr int kTitleCellX = 414;
constexpr int kTitleCellY = 701;

HBITMAP LoadFrameBitmap(HINSTANCE instance, const char* name) {
    return static_cast<HBITMAP>(LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
}

}  // namespace

HBITMAP TopBottomBorderBitmap = nullptr;
HBITMAP LeftRightBorderBitmap = nullptr;
HBITMAP TitlesBitmap = nullptr;

void LoadFrameBitmaps(HINSTANCE instance) {
    TopBottomBorderBitmap = LoadFrameBitmap(instance, "TopBottomBorder");
    LeftRightBorderBitmap = LoadFrameBitmap(instance, "LeftRightBorder");
    TitlesBitmap = LoadFrameBitmap(instance, "Titles");
}

void ResetFrameBitmapsForTests() {
    for (HBITMAP* bitmap : {&TopBottomBorderBitmap, &LeftRightBorderBitmap, &TitlesBitmap}) {
        if (*bitmap) DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
}

void DrawTitleCell(HDC hdc, int titleCell) {
    HDC memory = CreateCompatibleDC(nullptr);
    if (!memory) return;
    HGDIOBJ previous = SelectObject(memory, TitlesBitmap);
    // Cells are stacked downwards, so cell 3 is read from row 144; valid numbers are 0 to 51.
    BitBlt(hdc, kTitleCellX, kTitleCellY, kTitleCellWidth, kTitleCellHeight, memory, 0, kTitleCellHeight * titleCell,
           SRCCOPY);
    // Releases the shared strip for the next draw: a bitmap can be selected into only one context
    // at a time.
    SelectObject(memory, previous);
    DeleteDC(memory);
}
