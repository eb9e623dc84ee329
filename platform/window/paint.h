// Invalid regions and window drawing contexts.
#pragma once
#include "platform/window/window_tree.h"

namespace platform::core {

void InvalidateWindow(Window* w, const RECT* rect, bool erase, bool children);
void ValidateWindow(Window* w);
void InvalidateBeneath(const RECT& screenRect, const Window* except);  // after a top-level window goes
HDC MakeWindowDc(Window* w);
void FreeWindowDc(HDC hdc);

}  // namespace platform::core
