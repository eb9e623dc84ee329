// An off-screen surface a screen is composed on before it is shown in one copy.
#pragma once
#include "platform/platform.h"

class MemoryCanvas {
public:
    // The bitmap is made compatible with the reference context, so it has the display's format.
    MemoryCanvas(HDC reference, int width, int height);
    virtual ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;

    HDC GetDc() const { return dc; }
    BOOL CopyTo(HDC target, int x, int y) const;

private:
    HDC dc;
    HBITMAP bitmap;
    int width;
    int height;
    HGDIOBJ previousBitmap = nullptr;
};
