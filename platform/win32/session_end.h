// The end of a Windows session. WM_ENDSESSION reaches the host's window inside the message pump on
// the window thread, and Windows may end the process as soon as the window procedure returns: the
// program's own WM_ENDSESSION (which saves the page) is sent right there instead of being posted.
#pragma once

namespace platform::core {

// Window thread only. Sends WM_ENDSESSION to the program's main window once, if it exists.
void EndSessionNow();

}  // namespace platform::core
