// The print dialog, drawn by the layer in a full-screen window of its own in the program's look:
// the destinations as a list, the paper's orientation, and big Print and Cancel buttons.
// Up and Down choose the destination, Left and Right the orientation, Enter prints, Escape cancels.
#pragma once
#include <string>
#include <vector>

#include "platform/print/print_note.h"
#include "platform/types.h"

namespace platform::print {

struct DialogChoice {
    std::vector<std::string> destinations;  // labels, in list order
    std::vector<DialogNote> notes;          // the words under the buttons for each destination
    int selected = 0;
    bool landscape = true;
};

// Runs the dialog with the owner disabled; true when the user chose Print, with choice updated.
bool RunPrintDialog(HWND owner, DialogChoice& choice);

}  // namespace platform::print
