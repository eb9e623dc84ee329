// The MIDI service's Linux part as the tools see it: the system's devices over the built-in
// synthesizer.
#pragma once
#include "platform/midi/linux/system_midi.h"
