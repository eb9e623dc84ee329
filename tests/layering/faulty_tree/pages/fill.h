#pragma once
#include "music/sound_numbers.h"
#include "screen/command_ids.h"
