#include <windows.h>
#include "platform/sound/win32/beep_channel.h"
