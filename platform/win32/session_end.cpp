// The session end flags of the core (platform/core/session_end.h) on Windows, where the request
// comes as a window message rather than a signal.
#include "platform/core/session_end.h"

#include <atomic>

#include "platform/core/window_system.h"
#include "platform/win32/session_end.h"
#include "platform/window.h"

namespace platform::core {
namespace {

std::atomic<bool> requested{false};
bool delivered = false;  // window thread only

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
    if (delivered) return;
    Window* main = Primary();
    if (!main) return;
    delivered = true;
    SendMessageA(main->handle(), WM_ENDSESSION, TRUE, 0);
}

// There are no signals to catch: WM_ENDSESSION on the host's window does their work.
void InstallSessionEndSignals() {}

}  // namespace platform::core
