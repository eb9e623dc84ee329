// The session-end flag and its delivery as WM_ENDSESSION. The system part (clock/<system>/) sets the
// flag from however the system announces the end.
#include "platform/clock/session_end.h"

#include <atomic>

#include "platform/window/public.h"
#include "platform/window.h"

namespace platform::core {
namespace {

std::atomic<bool> requested{false};
bool delivered = false;  // window thread only

static_assert(std::atomic<bool>::is_always_lock_free, "the flag may be set from a signal handler");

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

void ResetSessionEndForTests() {
    requested.store(false, std::memory_order_release);
    delivered = false;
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

}  // namespace platform::core
