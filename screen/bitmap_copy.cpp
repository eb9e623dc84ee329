/*
 * Loads bitmaps from the program's resources and copies them to a device context through a
 * temporary memory context.
 */
#include "screen/bitmap_copy.h"

HBITMAP LoadBitmapResource(LPCSTR name) {
    return static_cast<HBITMAP>(LoadImageA(GetModuleHandleA(nullptr), name, IMAGE_BITMAP, 0, 0, LR_DEFAULTSIZE));
}

// A null or unreadable bitmap gives 0 by 0.
SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

void CopyFromBitmap(HDC target, int x, int y, int width, int height, HBITMAP source, int sourceX, int sourceY) {
    HDC memory = CreateCompatibleDC(target);
    if (memory == nullptr) return;
    HGDIOBJ previous = source != nullptr ? SelectObject(memory, source) : nullptr;
    BitBlt(target, x, y, width, height, memory, sourceX, sourceY, SRCCOPY);
    // The bitmap must be deselected before its owner can delete it.
    if (previous != nullptr) SelectObject(memory, previous);
    DeleteDC(memory);
}

// A missing resource has size 0 by 0, so nothing is drawn.
void DrawWholeBitmapResource(HDC target, LPCSTR name, int x, int y) {
    HBITMAP bitmap = LoadBitmapResource(name);
    const SIZE size = BitmapSize(bitmap);
    CopyFromBitmap(target, x, y, size.cx, size.cy, bitmap, 0, 0);
    if (bitmap != nullptr) DeleteObject(bitmap);
}
