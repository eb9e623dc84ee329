// The end of the session (logout, shutdown, the terminal closed) reaches the program as
// WM_ENDSESSION on its main window. A signal only sets a flag; the window thread's pump turns it
// into the message, so no program code runs in a signal handler.
#pragma once

namespace platform::core {

// Safe in a signal handler.
void RequestSessionEnd() noexcept;
// True from the request on: waits for time end at once, so a running animation finishes quickly.
bool SessionEnding();
// Posts WM_ENDSESSION to the main window once, when it was asked for and the window exists.
// Window thread only.
void DeliverSessionEnd();
// Runs the end of the session at once, for a caller that cannot go back to the message loop (the
// display is gone): the main window has handled WM_ENDSESSION when this returns. Window thread only.
void EndSessionNow();
// From now on the system's notice of the end of the session asks for it (on POSIX: SIGHUP, SIGINT
// and SIGTERM). Defined by the system part, clock/<system>/.
void InstallSessionEndSignals();

}  // namespace platform::core
