// What the print screens share: the program's colours and a few drawing steps over the GDI calls.
#pragma once
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace platform::print::drawing {

// The program's colours: the intro's sky, its cream card with the orange and brown edge, its ink.
constexpr COLORREF kSky = RGB(143, 200, 236);
constexpr COLORREF kSkyDot = RGB(196, 228, 248);
constexpr COLORREF kBrown = RGB(107, 59, 24);
constexpr COLORREF kOrange = RGB(255, 176, 0);
constexpr COLORREF kCream = RGB(255, 246, 216);
constexpr COLORREF kInk = RGB(59, 29, 14);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kChosen = RGB(255, 164, 27);
constexpr COLORREF kGreen = RGB(60, 190, 80);
constexpr COLORREF kGreenEdge = RGB(15, 77, 18);
constexpr COLORREF kRed = RGB(240, 70, 70);
constexpr COLORREF kRedEdge = RGB(120, 20, 20);

bool Inside(const RECT& r, int x, int y);
RECT Shrunk(const RECT& r, int by);
void Fill(HDC hdc, const RECT& r, COLORREF colour);
void Text(HDC hdc, HFONT font, COLORREF colour, const std::string& text, int x, int y);
SIZE Extent(HDC hdc, HFONT font, const std::string& text);
void CentredText(HDC hdc, HFONT font, COLORREF colour, const std::string& text, const RECT& r);
// The label cut with "..." where it would run past width (a printer's long description in its row).
std::string Fitted(HDC hdc, HFONT font, std::string label, int width);
// Words to lines that fit the width; a word longer than a line (a folder's path) is cut where it must be.
std::vector<std::string> Wrapped(HDC hdc, HFONT font, const std::string& text, int width);

}  // namespace platform::print::drawing
