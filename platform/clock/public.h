// The clock service as the other services and the hosts see it: the end of the session, whether a
// sleep may present, and the system clock the hosts without a clock of their own fall back on.
#pragma once
#include "platform/clock/session_end.h"
#include "platform/clock/sleep_present.h"
#include "platform/clock/system_clock.h"
