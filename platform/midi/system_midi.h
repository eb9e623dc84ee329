// The system's MIDI output devices: device 0 is the built-in synthesizer while an audio output
// renders it (or its SoundFont is installed, before the output opens), then one device per writable ALSA sequencer port. The mapper is the built-in one.
#pragma once
#include <mutex>
#include <vector>

#include "platform/midi/alsa_ports.h"
#include "platform/midi/builtin_synth.h"
#include "platform/midi/midi_backend.h"

namespace platform::midi {

constexpr const char* kBuiltInSynthName = "Pintaloo built-in synthesizer";

class SystemBackend : public Backend {
public:
    // The audio output that renders the synthesizer attaches it; null detaches it again.
    void AttachSynth(BuiltInSynth* synth);
    // The synthesizer device 0 plays on until an output attaches one: the product's audio output
    // loads and attaches this one.
    static BuiltInSynth& OwnSynth();

    UINT Count() override;
    bool Name(UINT device, char* name, std::size_t size) override;
    std::unique_ptr<Port> Open(UINT device) override;

private:
    BuiltInSynth* ListedSynthLocked();
    std::mutex mutex_;
    BuiltInSynth* synth_ = nullptr;
    bool soundFontChecked_ = false;
    bool soundFontInstalled_ = false;
    std::vector<AlsaPortAddress> ports_;  // as listed by the last Count()
};

SystemBackend& TheSystemBackend();

// A port on the built-in synthesizer (also used by the MIDI tool's offline rendering).
std::unique_ptr<Port> OpenSynthPort(BuiltInSynth* synth);

}  // namespace platform::midi
