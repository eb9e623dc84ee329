/*
 * Gives print code a replaceable clock, a host pump that reports whether the session is ending,
 * and a wait cursor held for an object's lifetime.
 */
#include "platform/print/deadline_call.h"

#include <atomic>

#include "platform/clock/public.h"
#include "platform/window/public.h"
#include "platform/window.h"

namespace platform::print {
namespace {

std::atomic<DeadlineClock> testClock{nullptr};

}  // namespace

void SetDeadlineClockForTests(DeadlineClock clock) { testClock.store(clock); }

std::chrono::steady_clock::time_point DeadlineNow() {
    // Loaded once, so a clock reset to null meanwhile cannot be called after the check.
    const DeadlineClock clock = testClock.load();
    return clock ? clock() : std::chrono::steady_clock::now();
}

bool KeepWindowAnswering() {
    core::PumpHost(true);
    return core::SessionEnding();
}

WaitCursorShown::WaitCursorShown() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

WaitCursorShown::~WaitCursorShown() { SetCursor(static_cast<HCURSOR>(previous_)); }

}  // namespace platform::print
