#include "platform/print/print_note.h"

#include <algorithm>

#include "platform/print/print_drawing.h"

namespace platform::print {
namespace {

using drawing::Extent;

// What a name without folders keeps of its end, at most (a printer's "...-Upstairs").
constexpr std::size_t kNameEnd = 20;

bool LetterStarts(const std::string& text, std::size_t at) {
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

// The words in lines at most width wide; false when one word alone is wider than a line.
bool WrapWords(HDC hdc, HFONT font, const std::string& text, int width, std::vector<std::string>* lines) {
    lines->clear();
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        at = end + 1;
        if (word.empty()) continue;
        if (Extent(hdc, font, word).cx > width) return false;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (Extent(hdc, font, joined).cx <= width) {
            line = joined;
            continue;
        }
        lines->push_back(line);
        line = word;
    }
    if (!line.empty()) lines->push_back(line);
    return true;
}

bool Fits(HDC hdc, HFONT font, const std::string& text, int width, int maxLines, std::vector<std::string>* lines) {
    return WrapWords(hdc, font, text, width, lines) && static_cast<int>(lines->size()) <= maxLines;
}

}  // namespace

std::string ShortenedInMiddle(const std::string& name, std::size_t keep) {
    const std::size_t last = name.find_last_not_of("\\/");
    std::size_t tail = last == std::string::npos ? std::string::npos : name.find_last_of("\\/", last);
    if (tail == std::string::npos || tail == 0) tail = name.size() - std::min<std::size_t>(name.size() / 3, kNameEnd);
    while (!LetterStarts(name, tail)) ++tail;
    if (keep > tail) keep = tail;
    while (keep > 0 && !LetterStarts(name, keep)) --keep;
    if (keep >= tail) return name;
    return name.substr(0, keep) + "..." + name.substr(tail);
}

std::vector<std::string> NoteLines(HDC hdc, HFONT font, const DialogNote& note, int width, int maxLines) {
    std::vector<std::string> lines;
    if (Fits(hdc, font, note.Text(), width, maxLines, &lines)) return lines;
    auto shortened = [&](std::size_t keep) { return note.before + ShortenedInMiddle(note.name, keep) + note.after; };
    // The longest start of the name that lets the note fit: the shorter the start, the fewer lines.
    if (!note.name.empty() && Fits(hdc, font, shortened(0), width, maxLines, &lines)) {
        std::size_t fits = 0, fails = note.name.size();
        while (fails - fits > 1) {
            const std::size_t keep = (fits + fails) / 2;
            (Fits(hdc, font, shortened(keep), width, maxLines, &lines) ? fits : fails) = keep;
        }
        Fits(hdc, font, shortened(fits), width, maxLines, &lines);
        return lines;
    }
    // Even the name's last part is too long for the room (no folder is named so): the last line
    // is cut, as a printer's description is in the list.
    lines = drawing::Wrapped(hdc, font, note.name.empty() ? note.Text() : shortened(0), width);
    if (maxLines > 0 && static_cast<int>(lines.size()) > maxLines) {
        std::string rest;
        for (std::size_t i = maxLines - 1; i < lines.size(); ++i) rest += (rest.empty() ? "" : " ") + lines[i];
        lines.resize(maxLines);
        lines.back() = drawing::Fitted(hdc, font, rest, width);
    }
    return lines;
}

}  // namespace platform::print
