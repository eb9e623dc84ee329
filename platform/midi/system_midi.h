// The system's MIDI output devices: device 0 is the built-in synthesizer while an audio output
// renders it, then one device per writable ALSA sequencer port. The mapper is the built-in one.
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

    UINT Count() override;
    bool Name(UINT device, char* name, std::size_t size) override;
    std::unique_ptr<Port> Open(UINT device) override;

private:
    void OpenHostAudio();
    std::mutex mutex_;
    BuiltInSynth* synth_ = nullptr;
    std::vector<AlsaPortAddress> ports_;  // as listed by the last Count()
};

SystemBackend& TheSystemBackend();

// A port on the built-in synthesizer (also used by the MIDI tool's offline rendering).
std::unique_ptr<Port> OpenSynthPort(BuiltInSynth* synth);

}  // namespace platform::midi
