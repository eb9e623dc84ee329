// The end of the session reaches a POSIX process as SIGHUP (the terminal or the login went away),
// SIGINT or SIGTERM (logout, shutdown). The handler only sets the flag.
#include <signal.h>

#include <initializer_list>

#include "platform/clock/session_end.h"

namespace platform::core {
namespace {

void OnSignal(int) { RequestSessionEnd(); }

}  // namespace

void InstallSessionEndSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Sleeps and waits go on after the handler; the pump looks at the flag within 100 ms.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGHUP, SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

}  // namespace platform::core
