// The commands the buttons send and the main window's private messages. The buttons are made and
// drawn here; the window procedure above acts on them.
#pragma once
#include "platform/types.h"

constexpr int IDM_QUIT = 1001;
constexpr int IDM_PRINT = 1002;
constexpr int IDM_CLEAR = 1003;
constexpr int IDM_INFO = 1005;
constexpr int IDM_UPARR = 1006;
constexpr int IDM_DNARR = 1007;
constexpr int IDM_OK = 1008;
// Reached by keys (and a two-finger tap) only: the frame has no button for them.
constexpr int IDM_UNDO = 1010;
constexpr int IDM_REDO = 1011;
constexpr int IDM_FAMILY0 = 2000;
constexpr int IDM_SHADE0 = 2008;
constexpr UINT UWM_CREATECONTROLS = WM_USER + 1000;
constexpr UINT UWM_CREATEOKBUTTON = WM_USER + 1002;
