// The window thread's queue, seen from inside the window service and its neighbours.
#pragma once
#include "platform/window/window_tree.h"

namespace platform::core {

void PostTo(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
void DrainInbox();         // turns host input into messages
void PumpHost(bool force); // host events, the instance channel and presenting, at most every ~1 ms
bool HasPendingWork();     // anything GetMessage would return now

}  // namespace platform::core
