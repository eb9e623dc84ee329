#include <windows.h>
#include "platform/win32/leaky.h"
