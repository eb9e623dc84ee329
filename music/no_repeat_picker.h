// Picks numbers from lo..hi so that none repeats before all have come up.
#pragma once
#include "music/sound_numbers.h"

// Flag v is 1 once v has been picked in the current cycle; values above the last fill-start sound
// have no flag.
extern int UsedFlags[sounds::kLastFillStart + 1];

int PickNoRepeat(int lo, int hi);
