#include "platform/print/deadline_call.h"

#include <atomic>

#include "platform/clock/session_end.h"
#include "platform/window/message_queue.h"
#include "platform/window.h"

namespace platform::print {
namespace {

std::atomic<DeadlineClock> testClock{nullptr};

}  // namespace

void SetDeadlineClockForTests(DeadlineClock clock) { testClock.store(clock); }

std::chrono::steady_clock::time_point DeadlineNow() {
    const DeadlineClock clock = testClock.load();
    return clock ? clock() : std::chrono::steady_clock::now();
}

bool KeepWindowAnswering() {
    core::PumpHost(true);
    return core::SessionEnding();
}

void DropInputMadeWhileWaiting() {
    MSG msg;
    for (;;) {
        const bool key = PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
        const bool mouse = PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE);
        if (!key && !mouse) return;
    }
}

WaitCursorShown::WaitCursorShown() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

WaitCursorShown::~WaitCursorShown() { SetCursor(static_cast<HCURSOR>(previous_)); }

}  // namespace platform::print
