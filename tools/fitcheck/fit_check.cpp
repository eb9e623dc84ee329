/*
 * Measures texts through the platform's GDI calls and words a message for each one too large for
 * its box. Misfits looks up what is shown for each English text, measures it with TextWidth as
 * wrapped lines or as one line with an optional neighbour, and has Describe name the text. Nothing
 * is kept between calls: each measurement makes its own device context and font and deletes both.
 */
#include "tools/fitcheck/fit_check.h"

#include "platform/gdi.h"

namespace fitcheck {
namespace {

// Pixels kept free between a text and the one beside it, counted as part of the width the pair
// needs.
constexpr int kBesideGap = 24;

// Falls back to the English text when there is no catalogue or no translation, so an untranslated
// text is still measured.
const char* Shown(const MessageCatalog* catalogue, const char* english) {
    const char* translation = catalogue ? catalogue->Find(english) : nullptr;
    return translation ? translation : english;
}

std::string Describe(const std::string& language, const MessageCatalog* catalogue, const TextBox& box) {
    const std::string shown = Shown(catalogue, box.english);
    std::string text = language + ": \"" + shown + "\"";
    // The English is added when it differs from the text shown, since it is the key to look up in
    // the catalogue.
    if (shown != box.english) text += " (for \"" + std::string(box.english) + "\")";
    return text;
}

}  // namespace

int TextWidth(const std::string& text, int fontHeight, int weight, const char* face) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(fontHeight, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    // The font has to leave the device context before DeleteObject, as GDI does not delete a font
    // that is still selected.
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size.cx;
}

std::vector<std::string> Misfits(const std::string& language, const MessageCatalog* catalogue,
                                 std::span<const TextBox> boxes) {
    std::vector<std::string> misfits;
    for (const TextBox& box : boxes) {
        const std::string shown = Shown(catalogue, box.english);
        // Font heights are negative, GDI's way to ask for a character height rather than a cell
        // height: -16 is reported as "16 px".
        const std::string at = std::to_string(-box.fontHeight) + " px";
        if (box.lines > 1) {
            const std::vector<std::string> lines = platform::print::WrappedLines(shown, box.fontHeight, box.weight, box.face, box.width);
            int widest = 0;
            for (const std::string& line : lines)
                widest = std::max(widest, TextWidth(line, box.fontHeight, box.weight, box.face));
            // Either limit alone makes a misfit: three lines in a box for two, or two lines of
            // which one is wider than the box.
            if (static_cast<int>(lines.size()) > box.lines || widest > box.width)
                misfits.push_back(Describe(language, catalogue, box) + " takes " + std::to_string(lines.size()) +
                                  " lines up to " + std::to_string(widest) + " px wide; " + box.box + " holds " +
                                  std::to_string(box.lines) + " lines of " + std::to_string(box.width) +
                                  " px at " + at);
            continue;
        }
        int width = TextWidth(shown, box.fontHeight, box.weight, box.face);
        std::string room = std::to_string(box.width) + " px";
        if (box.beside) {
            const std::string other = Shown(catalogue, box.beside);
            const int otherWidth = TextWidth(other, box.besideFontHeight, box.weight, box.face);
            // The pair shares one width: texts of 60 and 50 px need 60 + 24 + 50 = 134 px. The
            // neighbour has its own font height but the box's weight and face.
            width += kBesideGap + otherWidth;
            room += " with \"" + other + "\" beside it";
        }
        if (width > box.width)
            misfits.push_back(Describe(language, catalogue, box) + " is " + std::to_string(width) + " px wide; " +
                              box.box + " holds " + room + " at " + at);
    }
    return misfits;
}

}  // namespace fitcheck
