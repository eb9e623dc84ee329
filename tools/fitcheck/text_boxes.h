// The texts the program draws at run time with its own text renderer, each with the font and the box
// it is drawn in: the print dialog and notice (the print service's own table) and the message boxes'
// buttons.
#pragma once
#include <vector>

#include "platform/print/public.h"

namespace fitcheck {

using platform::print::TextBox;

std::vector<TextBox> RunTimeTextBoxes();

}  // namespace fitcheck
