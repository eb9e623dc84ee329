// The application core's operations: start-up, the window procedure, the handlers and the input.
#pragma once
#include "platform/platform.h"

constexpr const char* kMainClassName = "ZIRKOWIN20";
constexpr const char* kMainWindowTitle = "Pintaloo 20";
constexpr const char* kMutexSuffix = "-7e3c19d4-58ab-4f02-9c6e-b41d07a2f385";

void RegisterMainWindowClass(HINSTANCE instance);
HWND CreateMainWindow(HINSTANCE instance, int showCommand);
int EnterFullScreenMode(HWND window);
void LeaveFullScreenMode();
int OnCreate(HWND window);
int OnDestroy(HWND window);

LRESULT MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int OnPaint(HWND window);
int OnIntroOk(HWND window);
int OnClear(HWND window);
void SelectFamily(int id);
void SelectShade(int id);

int OnChar(HWND window, WPARAM character);
int OnKeyDown(HWND window, WPARAM key);
int OnMouseMove(HWND window, LPARAM position);
int OnLeftButtonDown(HWND window, LPARAM position);
void PulseButton(HWND button);

// The value read from printer.dta when the intro is left.
extern int PrinterValue;
