#include "platform/print/deadline_call.h"

#include "platform/core/session_end.h"
#include "platform/core/window_system.h"
#include "platform/window.h"

namespace platform::print {

bool KeepWindowAnswering() {
    core::PumpHost(true);
    return core::SessionEnding();
}

WaitCursorShown::WaitCursorShown() : previous_(SetCursor(LoadCursorA(nullptr, IDC_WAIT))) {}

WaitCursorShown::~WaitCursorShown() { SetCursor(static_cast<HCURSOR>(previous_)); }

}  // namespace platform::print
