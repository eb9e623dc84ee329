/*
 * Provides an off-screen bitmap with its own context, to draw on and then copy to a target in one
 * step.
 */
#include "screen/memory_canvas.h"

MemoryCanvas::MemoryCanvas(HDC reference, int width, int height)
    : dc(CreateCompatibleDC(reference)),
      bitmap(CreateCompatibleBitmap(reference, width, height)),
      width(width),
      height(height) {
    if (dc != nullptr && bitmap != nullptr) previousBitmap = SelectObject(dc, bitmap);
}

MemoryCanvas::~MemoryCanvas() {
    if (dc != nullptr) {
        // The bitmap must be deselected before it can be deleted.
        if (previousBitmap != nullptr) SelectObject(dc, previousBitmap);
        DeleteDC(dc);
    }
    if (bitmap != nullptr) DeleteObject(bitmap);
}

BOOL MemoryCanvas::CopyTo(HDC target, int x, int y) const {
    return BitBlt(target, x, y, width, height, dc, 0, 0, SRCCOPY);
}
