// The timer's browser part as the browser's other parts and host see it: the page's heartbeat.
#pragma once
#include "platform/timer/web/web_timer.h"
