// The writable ports of the ALSA sequencer (hardware synthesizers, software ones such as a running
// FluidSynth or TiMidity, MIDI interfaces), as MIDI output devices.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/midi/midi_backend.h"

namespace platform::midi {

struct AlsaPortAddress {
    int client = 0;
    int port = 0;
    std::string name;
};

// The ports now; empty when the system has no sequencer.
std::vector<AlsaPortAddress> ListAlsaPorts();
std::unique_ptr<Port> OpenAlsaPort(const AlsaPortAddress& address);

}  // namespace platform::midi
