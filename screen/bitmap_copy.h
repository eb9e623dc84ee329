// Small drawing steps shared by the screens: loading a bitmap resource and copying from a bitmap.
#pragma once
#include "platform/platform.h"

// The named (or numbered) bitmap resource of the program, device-compatible at its own size; null
// when it does not load.
HBITMAP LoadBitmapResource(LPCSTR name);

// Width and height of a bitmap; 0 x 0 for a null or unknown handle.
SIZE BitmapSize(HBITMAP bitmap);

// Copies width x height from (sourceX, sourceY) of the bitmap to (x, y) of the target, through a
// memory context made for this one copy. A null bitmap copies from an empty context, which draws
// nothing.
void CopyFromBitmap(HDC target, int x, int y, int width, int height, HBITMAP source, int sourceX, int sourceY);

// Loads the named bitmap, copies all of it to (x, y) and deletes it again.
void DrawWholeBitmapResource(HDC target, LPCSTR name, int x, int y);
