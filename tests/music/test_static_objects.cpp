// PENDING: app/static_objects.cpp defines these for the program; until it links, the tests do.
#include "music/no_repeat_picker.h"
#include "music/random_source.h"

int UsedFlags[35];
RandomSource TheRandomSource;
