// The sound service's Windows part as the Windows host sees it: the waveOut device.
#pragma once
#include "platform/sound/win32/wave_out.h"
