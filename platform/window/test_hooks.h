// Faults the test harness can ask the window service for.
#pragma once

namespace platform::core {

// SetTimer fails from now on (true) or works again (false).
void SetTimerFailureForTests(bool fail);

}  // namespace platform::core
