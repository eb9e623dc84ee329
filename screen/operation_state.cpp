#include "screen/operation_state.h"

#include "platform/platform.h"

int BusyDepth = 0;

bool OperationRunning() { return BusyDepth > 0; }

void ResetBusyDepthForTests() { BusyDepth = 0; }

// One loop for keys and clicks together: the queue gives a window the next event only once the one
// before it is taken, so a key behind a click would survive a loop over keys that ran first.
void DropInput() {
    MSG msg;
    for (;;) {
        const bool key = PeekMessageA(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE);
        const bool mouse = PeekMessageA(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE);
        if (!key && !mouse) return;
    }
}
