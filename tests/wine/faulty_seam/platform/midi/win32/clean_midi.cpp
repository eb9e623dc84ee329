#include <windows.h>
#include "platform/sound/win32/plain_beep.h"
#include "platform/win32/clean.h"
