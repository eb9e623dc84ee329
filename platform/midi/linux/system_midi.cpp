#include "platform/midi/linux/system_midi.h"

#include <atomic>
#include <cstdio>

namespace platform::midi {
namespace {

class SynthPort : public Port {
public:
    explicit SynthPort(BuiltInSynth* synth) : synth_(synth) {}
    // A closed device leaves no note hanging.
    ~SynthPort() override { synth_->PostReset(); }
    void Send(DWORD message) override { synth_->Post(message); }
    void Reset() override { synth_->PostReset(); }

private:
    BuiltInSynth* synth_;
};

std::atomic<Backend*> installed{nullptr};

// Outside the backend's lock: an output already open is announced at once.
void ListenForAudioOutputOf(SystemBackend* backend) {
    core::ListenForAudioOutput([backend](AudioOut* output) { backend->OutputAnnounced(output); });
}

}  // namespace

std::unique_ptr<Port> OpenSynthPort(BuiltInSynth* synth) {
    if (!synth || !synth->Load()) return nullptr;
    return std::make_unique<SynthPort>(synth);
}

SystemBackend::SystemBackend() {
    ListenForAudioOutputOf(this);
}

void SystemBackend::UseSynth(BuiltInSynth* synth) {
    std::lock_guard<std::mutex> hold(mutex_);
    synth_ = synth;
}

void SystemBackend::OutputAnnounced(AudioOut* output) {
    BuiltInSynth* rendered = nullptr;
    if (output) {
        BuiltInSynth& synth = OwnSynth();
        const int rate = output->RendererRate();
        if (rate > 0) synth.SetSampleRate(rate);
        // Loading takes a moment on the window thread, after the first frame; without the
        // SoundFont (or at a rate it cannot render) the music stays silent.
        if (rate > 0 && synth.Load()) {
            output->SetRenderer(&synth);
            rendered = &synth;
        }
    }
    std::lock_guard<std::mutex> hold(mutex_);
    synth_ = rendered;
}

BuiltInSynth& SystemBackend::OwnSynth() {
    // Never destroyed: ports opened on it may outlive the audio output at process exit.
    static BuiltInSynth* synth = new BuiltInSynth;
    return *synth;
}

BuiltInSynth* SystemBackend::ListedSynthLocked() {
    if (synth_) return synth_;
    // Before the audio output opens (after the first frame, to start quickly) the synthesizer is
    // listed when its SoundFont is installed: messages wait in its ring until the output loads it.
    if (!soundFontChecked_) {
        soundFontInstalled_ = !BuiltInSynth::FindSoundFont().empty();
        soundFontChecked_ = true;
    }
    return soundFontInstalled_ ? &OwnSynth() : nullptr;
}

UINT SystemBackend::Count() {
    std::vector<AlsaPortAddress> ports = ListAlsaPorts();
    std::lock_guard<std::mutex> hold(mutex_);
    ports_ = std::move(ports);
    return static_cast<UINT>(ports_.size()) + (ListedSynthLocked() ? 1 : 0);
}

bool SystemBackend::Name(UINT device, char* name, std::size_t size) {
    std::lock_guard<std::mutex> hold(mutex_);
    const bool listed = ListedSynthLocked() != nullptr;
    if (listed && device == 0) {
        std::snprintf(name, size, "%s", kBuiltInSynthName);
        return true;
    }
    const std::size_t index = device - (listed ? 1 : 0);
    if (index >= ports_.size()) return false;
    std::snprintf(name, size, "%s", ports_[index].name.c_str());
    return true;
}

std::unique_ptr<Port> SystemBackend::Open(UINT device) {
    BuiltInSynth* synth = nullptr;
    AlsaPortAddress address;
    {
        std::lock_guard<std::mutex> hold(mutex_);
        synth = ListedSynthLocked();
        if (device == MIDI_MAPPER || (synth && device == 0)) {
            if (synth == synth_) return OpenSynthPort(synth);
            return std::make_unique<SynthPort>(synth);  // loaded when the audio output opens
        }
        const std::size_t index = device - (synth ? 1 : 0);
        if (index >= ports_.size()) return nullptr;
        address = ports_[index];
    }
    return OpenAlsaPort(address);
}

SystemBackend& TheSystemBackend() {
    // Never destroyed, like the timer thread: static objects may close devices at process exit.
    static SystemBackend* backend = new SystemBackend;
    return *backend;
}

void SetBackend(Backend* backend) { installed.store(backend); }

Backend& CurrentBackend() {
    if (Backend* backend = installed.load()) return *backend;
    return TheSystemBackend();
}

}  // namespace platform::midi
