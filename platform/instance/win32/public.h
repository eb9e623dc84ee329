// The single-instance service's Windows part as the Windows host sees it.
#pragma once
#include "platform/instance/win32/native_instance.h"
