// The clock's browser part as the browser's other parts and host see it: the tab's notice that the
// session may end.
#pragma once
#include "platform/clock/web/web_session.h"
