#include "platform/print/deadline_call.h"

#include "platform/clock/public.h"
#include "platform/window/public.h"
#include "platform/window.h"

namespace platform::print {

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
