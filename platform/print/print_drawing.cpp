/*
 * Draws the filled boxes and text of the print screens through GDI calls; the text steps leave
 * their font selected in the context, so a caller selects the old font back before it deletes one.
 */
#include "platform/print/print_drawing.h"

namespace platform::print::drawing {

// The right and bottom edges count as outside: a box from 352 to 672 holds x = 671 but not 672.
bool Inside(const RECT& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

RECT Shrunk(const RECT& r, int by) { return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by}; }

void Fill(HDC hdc, const RECT& r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
}

void Text(HDC hdc, HFONT font, COLORREF colour, const std::string& text, int x, int y) {
    SelectObject(hdc, font);
    SetTextColor(hdc, colour);
    TextOutA(hdc, x, y, text.c_str(), static_cast<int>(text.size()));
}

SIZE Extent(HDC hdc, HFONT font, const std::string& text) {
    SelectObject(hdc, font);
    SIZE size{};
    GetTextExtentPoint32A(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

void CentredText(HDC hdc, HFONT font, COLORREF colour, const std::string& text, const RECT& r) {
    const SIZE size = Extent(hdc, font, text);
    Text(hdc, font, colour, text, (r.left + r.right - size.cx) / 2, (r.top + r.bottom - size.cy) / 2);
}

}  // namespace platform::print::drawing
