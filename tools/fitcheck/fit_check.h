// Measures each run-time text of a language with the program's text renderer in the box it is drawn
// in (text_boxes.h).
#pragma once
#include <span>
#include <string>
#include <vector>

#include "platform/language/public.h"
#include "tools/fitcheck/text_boxes.h"

namespace fitcheck {

// The width of a text, one line, in a font.
int TextWidth(const std::string& text, int fontHeight, int weight, const char* face);

// One message for each text that does not fit its box, naming the language, the text and the box.
// A null catalogue checks the English texts themselves.
std::vector<std::string> Misfits(const std::string& language, const MessageCatalog* catalogue,
                                 std::span<const TextBox> boxes);

}  // namespace fitcheck
