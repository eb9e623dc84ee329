// The print dialog's note under its buttons: a sentence around the name of the folder the PDF file
// goes in, or of the printer, in the family's language. It is wrapped at spaces onto as many lines
// as the dialog has room for and never cut; only a name too long for all of those lines is
// shortened, in its middle.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/gdi.h"

namespace platform::print {

struct DialogNote {
    std::string before;  // the words before the name
    std::string name;    // the folder or the printer, which may be shortened
    std::string after;   // the words after it
    std::string Text() const { return before + name + after; }
};

// The note as lines at most width wide, at most maxLines of them. When the whole note does not fit,
// the name keeps its start, as much of it as fits, and its last part (the folder the file goes in):
// "/home/jo/a/very/long/pa...\Pictures".
std::vector<std::string> NoteLines(HDC hdc, HFONT font, const DialogNote& note, int width, int maxLines);

// The name with its middle left out: its first keep bytes (back to a whole letter), "...", and its
// last part from its last \ or /; a name without one keeps its last third, at most 20 bytes.
std::string ShortenedInMiddle(const std::string& name, std::size_t keep);

}  // namespace platform::print
