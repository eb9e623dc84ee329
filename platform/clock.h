// Clocks and waiting. GetTickCount moves in steps of 1/64 s (15.625 ms), and the animations pace
// their frames on those steps, so they run at the same speed everywhere; timeGetTime moves in 1 ms
// steps.
#pragma once
#include "platform/types.h"

DWORD GetTickCount();
DWORD timeGetTime();
void Sleep(DWORD ms);

// Returns GetTickCount once it differs from `tick`, sleeping to the clock's next step instead of
// reading it in a loop. What was drawn is presented first. Returns at once while the session ends.
DWORD WaitForTickAfter(DWORD tick);
