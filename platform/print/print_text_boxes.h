// The texts the print dialog and the print notice draw, each with its font and the room it has: the
// build's fit check measures every language's translation of them.
#pragma once
#include <span>
#include <string>
#include <vector>

namespace platform::print {

struct TextBox {
    const char* english;  // as the source writes it
    const char* source;   // the file that draws it
    const char* box;      // the box, as a parent would name it
    int fontHeight;       // CreateFontA's height (negative: the em in pixels)
    int weight;
    const char* face;
    int width;            // the room for the text, in pixels
    int lines;            // more than 1: the text is wrapped at spaces into at most this many lines
    // Another text on the same line (in its language too), in the same weight and face: the two and
    // a 24 px gap share the width.
    const char* beside = nullptr;
    int besideFontHeight = 0;
};

std::span<const TextBox> PrintTextBoxes();

// The lines a text wraps into, as the notice wraps its reason (a word longer than a line is cut).
std::vector<std::string> WrappedLines(const std::string& text, int fontHeight, int weight, const char* face,
                                      int width);

}  // namespace platform::print
