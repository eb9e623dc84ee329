// Process-wide values of the application core, set up at start-up and read across the program.
#pragma once
#include "platform/platform.h"

extern HWND MainWindow;

extern HCURSOR ArrowCursor;
extern HCURSOR EditCursor;
extern HCURSOR WaitCursor;
extern HCURSOR CurrentCursor;

enum ScreenStateValue : int { MainScreen = 0, LeavingIntro = 1, IntroShown = 2, IntroPending = 3 };
extern int ScreenState;

// The busy pattern around every long operation: wait cursor and window disabled, then input made
// meanwhile dropped and the cursor chosen again. OperationRunning (screen/operation_state.h) holds
// from one to the other.
void BeginBusy(HWND window);
void EndBusy(HWND window);

// The application core's values as at process start (the main window, its cursors, the screen
// state, the ending screen, the printer choice), so one test process can run the program again.
// Tests only.
void ResetAppGlobalsForTests();
