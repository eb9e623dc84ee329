// The end of the session reaches a POSIX process as SIGHUP (the terminal or the login went away),
// SIGINT or SIGTERM (logout, shutdown). The handler only sets the flag.
#include <signal.h>

#include <initializer_list>

#include "platform/clock/session_end.h"

namespace platform::core {
namespace {

void (*notify)() = nullptr;  // set before the handlers are installed

void OnSignal(int) {
    RequestSessionEnd();
    if (notify) notify();
}

}  // namespace

void InstallSessionEndSignals(void (*onSignal)()) {
    notify = onSignal;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Sleeps and waits go on after the handler; the host is woken (or looks at the flag) to deliver it.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGHUP, SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

}  // namespace platform::core
