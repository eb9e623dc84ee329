/*
 * Small drawing and measuring steps over GDI, which the print screens build their pages from.
 * Extent does the measuring: CentredText places text by it, while Fitted and Wrapped try ever
 * shorter pieces against it until one fits the width. Text and Extent leave their font selected in
 * the device context, so a caller must select another before deleting that font.
 */
#include "platform/print/print_drawing.h"

namespace platform::print::drawing {

// The right and bottom edges lie outside, so two rectangles that share an edge never both claim a
// point.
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
    // Between 352 and 672, a text 40 wide starts at (1024 - 40) / 2 = 492.
    Text(hdc, font, colour, text, (r.left + r.right - size.cx) / 2, (r.top + r.bottom - size.cy) / 2);
}

std::string Fitted(HDC hdc, HFONT font, std::string label, int width) {
    if (Extent(hdc, font, label).cx <= width) return label;
    while (!label.empty() && Extent(hdc, font, label + "...").cx > width) {
        // A whole letter at a time: a translation or a printer's description may be UTF-8.
        while (label.size() > 1 && (static_cast<unsigned char>(label.back()) & 0xC0) == 0x80) label.pop_back();
        // Takes the letter's first byte after the loop above took the rest: for C3 A9, A9 goes
        // there and C3 here.
        label.pop_back();
    }
    return label + "...";
}

std::vector<std::string> Wrapped(HDC hdc, HFONT font, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(at, end - at);
        at = end + 1;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (Extent(hdc, font, joined).cx <= width) {
            line = joined;
            continue;
        }
        // The line is empty when the very first word is too wide; no blank line is added then.
        if (!line.empty()) lines.push_back(line);
        line.clear();
        // At least one byte is cut off in each pass and a single byte is kept however wide, so the
        // loop ends.
        while (Extent(hdc, font, word).cx > width && word.size() > 1) {
            std::size_t n = word.size() - 1;
            while (n > 1 && Extent(hdc, font, word.substr(0, n)).cx > width) --n;
            lines.push_back(word.substr(0, n));
            word = word.substr(n);
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace platform::print::drawing
