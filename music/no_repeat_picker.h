// Picks numbers from 1..hi so that none repeats before all have come up.
#pragma once

int PickNoRepeat(int lo, int hi);
