// Whether a long operation (a fill, a clear, a print) holds the main window. The busy pattern above
// counts them; the colouring-screen paint, which can run inside one, must not enable the main window
// again while one runs.
#pragma once

// Raised by BeginBusy and lowered by EndBusy.
extern int BusyDepth;
// No operation running, as at process start. Tests only.
void ResetBusyDepthForTests();
// True from BeginBusy to EndBusy.
bool OperationRunning();
// Drops every key and click made so far, those the window system still holds included.
void DropInput();
