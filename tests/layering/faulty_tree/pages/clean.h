#pragma once
#include <vector>
#include <cstdint>
#include "diag/log.h"
#include "music/midi_song.h"
#include "platform/types.h"
#include "local.h"
