// Process-wide values of the application core, set up at start-up and read across the program.
#pragma once
#include "platform/platform.h"

extern HINSTANCE ProgramInstance;
extern HWND MainWindow;

extern HCURSOR ArrowCursor;
extern HCURSOR EditCursor;
extern HCURSOR WaitCursor;
extern HCURSOR CurrentCursor;
extern HBRUSH NullBrush;

// Loaded once by start-up and kept until the process ends.
extern HBITMAP TopBottomBorderBitmap;  // "TopBottomBorder", 1024 x 180
extern HBITMAP LeftRightBorderBitmap;  // "LeftRightBorder", 180 x 588
extern HBITMAP TitlesBitmap;           // "Titles", 196 x 2496: 52 cells of 196 x 48

enum ScreenStateValue : int { MainScreen = 0, LeavingIntro = 1, IntroShown = 2, IntroPending = 3 };
extern int ScreenState;
// 1 while the ending screen is up: characters, commands, mouse moves and clicks are ignored.
extern int InputLocked;

// Command ids and private messages.
constexpr int IDM_QUIT = 1001;
constexpr int IDM_PRINT = 1002;
constexpr int IDM_CLEAR = 1003;
constexpr int IDM_INFO = 1005;
constexpr int IDM_UPARR = 1006;
constexpr int IDM_DNARR = 1007;
constexpr int IDM_OK = 1008;
constexpr int IDM_FAMILY0 = 2000;
constexpr int IDM_SHADE0 = 2008;
constexpr UINT UWM_CREATECONTROLS = WM_USER + 1000;
constexpr UINT UWM_CREATEOKBUTTON = WM_USER + 1002;

// The busy pattern around every long operation: wait cursor and window disabled, then input made
// meanwhile dropped and the cursor chosen again.
void BeginBusy(HWND window);
void EndBusy(HWND window);
// Drops every key and click made so far, those the window system still holds included.
void DropInput();
// True from BeginBusy to EndBusy. The colouring-screen paint, which can run inside a fill or clear,
// must not enable the main window again while this holds.
bool OperationRunning();

// Loads a string-table text into one of two 512-byte slots (0 or 1) and returns the slot.
const char* LoadText(WORD id, int slot);
