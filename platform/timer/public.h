// The timer service as the other services and the hosts see it: the periodic timer and its devices.
#pragma once
#include "platform/timer/timer_service.h"
