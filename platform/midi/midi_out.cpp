// midiOut* over the installed backend. A handle owns its open port.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/midi.h"
#include "platform/midi/midi_backend.h"

// Implements the midiOut calls by giving each handle its own backend port and the volume state
// that scales it. Calls on a handle first go through PortOf, which checks the magic. The song's
// volume controllers are remembered unscaled and scaled only on their way to the port, so a later
// volume change starts again from the song's own values. Handles share only DefaultVolume, which
// is atomic; a handle's own fields are plain, so calls on one handle must not overlap.
struct HMIDIOUT__ {
    static constexpr std::uint32_t kMagic = 0x4D4F5554;  // "MOUT"
    std::uint32_t magic = kMagic;
    std::unique_ptr<platform::midi::Port> port;
    DWORD volume = 0xFFFFFFFF;
    // The volume controller (7) of each channel as the song set it; 100 after a reset.
    std::array<std::uint8_t, 16> channelVolume{};
    HMIDIOUT__() { channelVolume.fill(kDefaultChannelVolume); }
    static constexpr std::uint8_t kDefaultChannelVolume = 100;
};

namespace {

constexpr DWORD kFullVolume = 0xFFFFFFFF;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kVolumeController = 7;
std::atomic<DWORD> DefaultVolume{kFullVolume};

// The controller acts on loudness about as its square, so the square root keeps the scale linear
// in amplitude. The louder of the two channels decides.
double Gain(DWORD volume) {
    const DWORD loudest = std::max(volume & 0xFFFF, volume >> 16);
    return std::sqrt(static_cast<double>(loudest) / 0xFFFF);
}

// Packs status, controller and value into bits 0-7, 8-15 and 16-23. Value 100 on channel 2 with
// both volume halves at 0x4000 has a gain of about 0.5, so 50 is sent, as 0x3207B2.
DWORD VolumeMessage(int channel, std::uint8_t value, DWORD volume) {
    const auto scaled = static_cast<DWORD>(std::lround(value * Gain(volume)));
    return static_cast<DWORD>(kControlChange | channel) | DWORD{kVolumeController} << 8 | std::min<DWORD>(scaled, 127) << 16;
}

// Every channel at its song's volume times the handle's; nothing is sent at full volume, so the
// device hears exactly what the song asks.
void SendChannelVolumes(HMIDIOUT out) {
    if (out->volume == kFullVolume) return;
    for (int channel = 0; channel < 16; ++channel) {
        out->port->Send(VolumeMessage(channel, out->channelVolume[channel], out->volume));
    }
}

// Null for a null handle or a wrong magic, which the callers report as MMSYSERR_INVALHANDLE.
platform::midi::Port* PortOf(HMIDIOUT out) {
    return out && out->magic == HMIDIOUT__::kMagic ? out->port.get() : nullptr;
}

}  // namespace

UINT midiOutGetNumDevs() { return platform::midi::CurrentBackend().Count(); }

MMRESULT midiOutGetDevCapsA(UINT_PTR device, MIDIOUTCAPSA* caps, UINT size) {
    if (!caps || size < sizeof(MIDIOUTCAPSA)) return MMSYSERR_INVALPARAM;
    auto& backend = platform::midi::CurrentBackend();
    // Cleared before the device check, so a bad device number leaves zeros behind, and the fields
    // not set below read as 0.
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
    // Notifications are not offered: other flags are refused, and callback and instance go unread.
    if (flags != CALLBACK_NULL) return MMSYSERR_INVALPARAM;
    auto& backend = platform::midi::CurrentBackend();
    if (device != MIDI_MAPPER && device >= backend.Count()) return MMSYSERR_BADDEVICEID;
    std::unique_ptr<platform::midi::Port> port = backend.Open(device);
    if (!port) return MMSYSERR_NODRIVER;
    auto* handle = new HMIDIOUT__;
    handle->port = std::move(port);
    handle->volume = DefaultVolume.load(std::memory_order_relaxed);
    // A lowered default volume must reach the device before the song's first note; at full volume
    // this sends nothing.
    SendChannelVolumes(handle);
    *out = handle;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT out) {
    platform::midi::Port* port = PortOf(out);
    if (!port) return MMSYSERR_INVALHANDLE;
    port->Reset();
    // The port's reset also undoes the scaling, so the remembered values return to the default
    // first and are then sent again, scaled.
    out->channelVolume.fill(HMIDIOUT__::kDefaultChannelVolume);
    SendChannelVolumes(out);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT out, DWORD message) {
    platform::midi::Port* port = PortOf(out);
    if (!port) return MMSYSERR_INVALHANDLE;
    const std::uint8_t status = message & 0xFF;
    const std::uint8_t controller = (message >> 8) & 0x7F;
    // Masking off the channel lets status 0xB3 match, as channel 3; other messages pass through
    // unchanged.
    if ((status & 0xF0) == kControlChange && controller == kVolumeController) {
        const int channel = status & 0x0F;
        // Stored even at full volume, so that a later volume change scales the song's latest
        // value.
        out->channelVolume[channel] = (message >> 16) & 0x7F;
        if (out->volume != kFullVolume) message = VolumeMessage(channel, out->channelVolume[channel], out->volume);
    }
    port->Send(message);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutSetVolume(HMIDIOUT out, DWORD volume) {
    if (!out) {
        // Handles already open keep their own volume.
        DefaultVolume.store(volume, std::memory_order_relaxed);
        return MMSYSERR_NOERROR;
    }
    if (!PortOf(out)) return MMSYSERR_INVALHANDLE;
    out->volume = volume;
    // Back to the song's own values when the volume returns to full.
    if (volume == kFullVolume) {
        // SendChannelVolumes is silent at full volume, so the earlier scaling has to be undone
        // here.
        for (int channel = 0; channel < 16; ++channel) {
            out->port->Send(static_cast<DWORD>(kControlChange | channel) | DWORD{kVolumeController} << 8 |
                            DWORD{out->channelVolume[channel]} << 16);
        }
    }
    SendChannelVolumes(out);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutGetVolume(HMIDIOUT out, DWORD* volume) {
    if (!volume) return MMSYSERR_INVALPARAM;
    if (!out) {
        *volume = DefaultVolume.load(std::memory_order_relaxed);
        return MMSYSERR_NOERROR;
    }
    if (!PortOf(out)) return MMSYSERR_INVALHANDLE;
    *volume = out->volume;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT out) {
    if (!PortOf(out)) return MMSYSERR_INVALHANDLE;
    out->magic = 0;
    // Destroys the port along with the handle; no Reset is sent from here.
    delete out;
    return MMSYSERR_NOERROR;
}
