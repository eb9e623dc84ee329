#include "platform/clock/session_end.h"

#include <signal.h>

#include <atomic>

#include "platform/window/window_system.h"
#include "platform/window.h"

namespace platform::core {
namespace {

std::atomic<bool> requested{false};
bool delivered = false;  // window thread only

static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set from a signal handler");

void OnSignal(int) { RequestSessionEnd(); }

}  // namespace

void RequestSessionEnd() noexcept { requested.store(true, std::memory_order_release); }

bool SessionEnding() { return requested.load(std::memory_order_acquire); }

void DeliverSessionEnd() {
    if (delivered || !SessionEnding()) return;
    Window* main = Primary();
    if (!main) return;
    delivered = true;
    PostMessageA(main->handle(), WM_ENDSESSION, TRUE, 0);
}

void EndSessionNow() {
    RequestSessionEnd();
    Window* main = Primary();
    if (!main) return;
    delivered = true;
    // Sent, not posted: the caller ends the process when this returns. The program's handler keeps
    // a page that an earlier end already saved as it is.
    SendMessageA(main->handle(), WM_ENDSESSION, TRUE, 0);
}

void InstallSessionEndSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Sleeps and waits go on after the handler; the pump looks at the flag within 100 ms.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGHUP, SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}

}  // namespace platform::core
