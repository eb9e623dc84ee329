// midiOut* over the installed backend. A handle owns its open port.
#include <cstdio>
#include <cstring>

#include "platform/midi.h"
#include "platform/midi/midi_backend.h"

struct HMIDIOUT__ {
    static constexpr std::uint32_t kMagic = 0x4D4F5554;  // "MOUT"
    std::uint32_t magic = kMagic;
    std::unique_ptr<platform::midi::Port> port;
};

namespace {

platform::midi::Port* PortOf(HMIDIOUT out) {
    return out && out->magic == HMIDIOUT__::kMagic ? out->port.get() : nullptr;
}

}  // namespace

UINT midiOutGetNumDevs() { return platform::midi::CurrentBackend().Count(); }

MMRESULT midiOutGetDevCapsA(UINT_PTR device, MIDIOUTCAPSA* caps, UINT size) {
    if (!caps || size < sizeof(MIDIOUTCAPSA)) return MMSYSERR_INVALPARAM;
    auto& backend = platform::midi::CurrentBackend();
    std::memset(caps, 0, sizeof(*caps));
    if (device != MIDI_MAPPER && device >= backend.Count()) return MMSYSERR_BADDEVICEID;
    if (device == MIDI_MAPPER) {
        std::snprintf(caps->szPname, sizeof(caps->szPname), "%s", "Pintaloo MIDI mapper");
    } else if (!backend.Name(static_cast<UINT>(device), caps->szPname, sizeof(caps->szPname))) {
        return MMSYSERR_ERROR;
    }
    caps->wChannelMask = 0xFFFF;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(HMIDIOUT* out, UINT device, DWORD_PTR callback, DWORD_PTR instance, DWORD flags) {
    if (!out) return MMSYSERR_INVALPARAM;
    *out = nullptr;
    if (flags != CALLBACK_NULL) return MMSYSERR_INVALPARAM;
    auto& backend = platform::midi::CurrentBackend();
    if (device != MIDI_MAPPER && device >= backend.Count()) return MMSYSERR_BADDEVICEID;
    std::unique_ptr<platform::midi::Port> port = backend.Open(device);
    if (!port) return MMSYSERR_NODRIVER;
    auto* handle = new HMIDIOUT__;
    handle->port = std::move(port);
    *out = handle;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT out) {
    platform::midi::Port* port = PortOf(out);
    if (!port) return MMSYSERR_INVALHANDLE;
    port->Reset();
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT out, DWORD message) {
    platform::midi::Port* port = PortOf(out);
    if (!port) return MMSYSERR_INVALHANDLE;
    port->Send(message);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT out) {
    if (!PortOf(out)) return MMSYSERR_INVALHANDLE;
    out->magic = 0;
    delete out;
    return MMSYSERR_NOERROR;
}
