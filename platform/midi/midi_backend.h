// The MIDI output devices behind midiOutOpen and the rest: a backend lists devices by number and
// opens them. The product uses the system's devices, whose part defines SetBackend and
// CurrentBackend (midi/linux/: the built-in synthesizer of midi/posix/, then the ALSA sequencer
// ports; midi/win32/: the midiOut devices; the browser's in midi/web/); tests and the MIDI tool
// install a recording backend instead.
#pragma once
#include <cstddef>
#include <memory>

#include "platform/midi.h"

namespace platform::midi {

class Port {
public:
    virtual ~Port() = default;
    // A packed short message: status in bits 0-7, data bytes in bits 8-15 and 16-23.
    virtual void Send(DWORD message) = 0;
    // Silences every note and resets the controllers on all 16 channels.
    virtual void Reset() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual UINT Count() = 0;
    // The product name of a device (at most size - 1 characters); false when it cannot be queried.
    virtual bool Name(UINT device, char* name, std::size_t size) = 0;
    // device may be MIDI_MAPPER. Null when the device cannot be opened.
    virtual std::unique_ptr<Port> Open(UINT device) = 0;
};

// Null restores the system's devices.
void SetBackend(Backend* backend);
Backend& CurrentBackend();

}  // namespace platform::midi
