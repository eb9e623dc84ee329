// Faults the test harness can ask the window service for.
#pragma once

namespace platform::core {

// SetTimer fails from now on (true) or works again (false).
void SetTimerFailureForTests(bool fail);

// Forgets every window, class, timer, queued message, recorded message box and beep, and the focus,
// capture and activation, as at process start, so one test process can run the program many times.
// Window thread only, with no program running.
void ResetWindowSystemForTests();

}  // namespace platform::core
