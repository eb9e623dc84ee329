#include <cstdint>
#include "platform/clock/posix/posix_sleep.h"
