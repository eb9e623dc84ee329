// The system's MIDI output devices: device 0 is the built-in synthesizer while the host's audio
// output renders it (or its SoundFont is installed, before the output opens), then one device per
// writable ALSA sequencer port. The mapper is the built-in one.
//
// The synthesizer is this service's: when the host announces its audio output (after the first
// frame), the SoundFont is loaded at the output's rate and the synthesizer handed to the output to
// render. Messages sent before that wait in the synthesizer's ring.
#pragma once
#include <mutex>
#include <vector>

#include "platform/core/host.h"
#include "platform/midi/linux/alsa_ports.h"
#include "platform/midi/posix/builtin_synth.h"
#include "platform/midi/midi_backend.h"

namespace platform::midi {

constexpr const char* kBuiltInSynthName = "Pintaloo built-in synthesizer";

class SystemBackend : public Backend {
public:
    SystemBackend();
    // The host's audio output opened (null: it is closing): the synthesizer loads and renders into it.
    void OutputAnnounced(AudioOut* output);
    // The synthesizer device 0 plays on.
    static BuiltInSynth& OwnSynth();
    // Offline rendering (the MIDI tool): device 0 plays on `synth`, loaded and rendered by the
    // caller, until an output is announced; null gives device 0 back.
    void UseSynth(BuiltInSynth* synth);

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
