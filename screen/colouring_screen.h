// The colouring screen: frame, page and title composed off-screen and shown in one copy, and the
// faces of every button.
#pragma once
#include "platform/platform.h"

// titleCell: the band of the title strip that names the current page.
void PaintColouringScreen(HWND mainWindow, HDC paintDc, int titleCell);
// Copies the four frame bands onto the target; the page area is left to be drawn over.
void DrawBorder(HDC target);
// The WM_DRAWITEM of a main-window button: 1 for command, family and shade buttons, 0 for OK.
int DrawControl(const DRAWITEMSTRUCT* item);
// Draws a face loaded for this one draw: the pressed one while the button is held down. Returns 0.
int DrawButtonFace(const DRAWITEMSTRUCT* item, const char* pressedName, const char* upName);
