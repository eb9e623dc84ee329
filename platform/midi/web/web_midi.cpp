// The browser's MIDI output devices: one, the built-in synthesizer, which the page renders in an
// AudioWorklet (FluidSynth in WebAssembly with the site's SoundFont). Messages sent from a timer
// tick carry that tick's due time, so the worklet places them where they belong however late the
// tick ran; the worklet plays what arrives before the SoundFont has loaded as silence.
#include <emscripten.h>

#include <cstdio>
#include <cstring>

#include "platform/midi/midi_backend.h"
#include "platform/timer/web/public.h"

EM_JS(void, pintaloo_js_midi, (int message, double dueMs), { Module.pintaloo.midi(message, dueMs); });
EM_JS(void, pintaloo_js_midi_reset, (), { Module.pintaloo.midiReset(); });

namespace platform::midi {
namespace {

constexpr const char* kBuiltInSynthName = "Pintaloo built-in synthesizer";

class WorkletPort : public Port {
public:
    ~WorkletPort() override { pintaloo_js_midi_reset(); }  // a closed device leaves no note hanging
    void Send(DWORD message) override {
        const std::int64_t due = platform::web::WebTimer::TickDueMicros();
        pintaloo_js_midi(static_cast<int>(message), due < 0 ? -1.0 : double(due) / 1000.0);
    }
    void Reset() override { pintaloo_js_midi_reset(); }
};

class WebBackend : public Backend {
public:
    UINT Count() override { return 1; }
    bool Name(UINT device, char* name, std::size_t size) override {
        if ((device != 0 && device != MIDI_MAPPER) || !name || size == 0) return false;
        std::snprintf(name, size, "%s", kBuiltInSynthName);
        return true;
    }
    std::unique_ptr<Port> Open(UINT device) override {
        if (device != 0 && device != MIDI_MAPPER) return nullptr;
        return std::make_unique<WorkletPort>();
    }
};

Backend* installed = nullptr;

}  // namespace

void SetBackend(Backend* backend) { installed = backend; }

Backend& CurrentBackend() {
    if (installed) return *installed;
    static WebBackend* web = new WebBackend;  // ports may outlive static destruction
    return *web;
}

}  // namespace platform::midi
