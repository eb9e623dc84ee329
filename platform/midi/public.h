// The MIDI service as the hosts see it: the devices a host or a tool installs.
#pragma once
#include "platform/midi/midi_backend.h"
