// Picks numbers from lo..hi so that none repeats before all have come up.
#pragma once

// Flag v is 1 once v has been picked in the current cycle; values above 34 have no flag.
extern int UsedFlags[35];

int PickNoRepeat(int lo, int hi);
