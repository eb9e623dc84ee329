#include "platform/midi/linux/system_midi.h"
