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
// The system's notice of the end of the session asks for it from now on (on POSIX: SIGHUP, SIGINT
// and SIGTERM). `onSignal`, when given, runs in the handler after the flag is set (it must be safe
// there): a host whose wait no signal interrupts uses it to be woken. Defined by the system part,
// clock/<system>/.
void InstallSessionEndSignals(void (*onSignal)() = nullptr);

// Takes the request back, as if it had never come, for a test that asked for it.
void ResetSessionEndForTests();

}  // namespace platform::core
