// The window classes the window service registers itself: buttons, dialogs and message boxes.
#pragma once
#include "platform/window.h"

namespace platform::core {

void RegisterBuiltinClasses();
LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT MessageBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace platform::core
