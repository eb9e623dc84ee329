// The nested loop of modal windows: dialogs, message boxes and the print screens.
#pragma once
#include <functional>

#include "platform/window/window_tree.h"

namespace platform::core {

// Enter and Escape of a modal window: true when the key was taken.
bool HandleDialogKey(Window* dialog, const MSG& msg);

struct ModalEnd {
    bool ended = false;  // EndDialog was called (not a quit request, nor the window destroyed)
    bool gone = false;   // the window was destroyed while it ran
    INT_PTR result = 0;  // EndDialog's result
};

// Runs the modal window `dialog` until EndDialog, a quit request (given back to the outer loop) or
// its destruction. Its top-level owner takes no input meanwhile: disabled for the run and enabled
// again after, if it was enabled before (so an inner modal window leaves an outer one's owner
// disabled). `start` runs once the owner is disabled (a dialog's WM_INITDIALOG) and names the window
// to take the focus (null, or no `start`: the dialog itself). Unless it has ended by then, the
// window is shown and focused. Afterwards it is destroyed and the focus goes back to where it was,
// or to the owner when that window went. Only handles are kept: the session may end under the loop.
ModalEnd RunModalLoop(HWND dialog, HWND owner, const std::function<HWND()>& start = {});

}  // namespace platform::core
