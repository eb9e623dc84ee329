// midiOut* over the installed backend. A handle names an open output, which owns its port. Handles
// are numbers that are never reused, looked up in the registry: a closed or made-up handle is refused
// without reading freed memory, and a stale one never reaches an output opened later.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/core/handle_registry.h"
#include "platform/midi.h"
#include "platform/midi/midi_backend.h"
#include "platform/midi/midi_handles.h"

namespace {

struct MidiOut {
    std::unique_ptr<platform::midi::Port> port;
    DWORD volume = 0xFFFFFFFF;
    // The volume controller (7) of each channel as the song set it; 100 after a reset.
    std::array<std::uint8_t, 16> channelVolume{};
    MidiOut() { channelVolume.fill(kDefaultChannelVolume); }
    static constexpr std::uint8_t kDefaultChannelVolume = 100;
};

enum class MidiKind { Output };
using MidiHandles = platform::core::HandleRegistry<MidiOut, MidiKind>;

MidiHandles& Handles() {
    static MidiHandles* handles = new MidiHandles;  // outlives static destructors that close outputs
    return *handles;
}

HMIDIOUT NewHandle() {
    static std::atomic<std::uintptr_t> next{0x4D00};
    return reinterpret_cast<HMIDIOUT>(next.fetch_add(1, std::memory_order_relaxed));
}

MidiOut* Find(HMIDIOUT handle) { return Handles().Find(handle, MidiKind::Output); }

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

DWORD VolumeMessage(int channel, std::uint8_t value, DWORD volume) {
    const auto scaled = static_cast<DWORD>(std::lround(value * Gain(volume)));
    return static_cast<DWORD>(kControlChange | channel) | DWORD{kVolumeController} << 8 | std::min<DWORD>(scaled, 127) << 16;
}

// Every channel at its song's volume times the handle's; nothing is sent at full volume, so the
// device hears exactly what the song asks.
void SendChannelVolumes(MidiOut* out) {
    if (out->volume == kFullVolume) return;
    for (int channel = 0; channel < 16; ++channel) {
        out->port->Send(VolumeMessage(channel, out->channelVolume[channel], out->volume));
    }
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
    auto* output = new MidiOut;
    output->port = std::move(port);
    output->volume = DefaultVolume.load(std::memory_order_relaxed);
    SendChannelVolumes(output);
    const HMIDIOUT handle = NewHandle();
    Handles().Add(handle, output, MidiKind::Output);
    *out = handle;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutReset(HMIDIOUT handle) {
    MidiOut* out = Find(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    out->port->Reset();
    out->channelVolume.fill(MidiOut::kDefaultChannelVolume);
    SendChannelVolumes(out);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, DWORD message) {
    MidiOut* out = Find(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    const std::uint8_t status = message & 0xFF;
    const std::uint8_t controller = (message >> 8) & 0x7F;
    if ((status & 0xF0) == kControlChange && controller == kVolumeController) {
        const int channel = status & 0x0F;
        out->channelVolume[channel] = (message >> 16) & 0x7F;
        if (out->volume != kFullVolume) message = VolumeMessage(channel, out->channelVolume[channel], out->volume);
    }
    out->port->Send(message);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutSetVolume(HMIDIOUT handle, DWORD volume) {
    if (!handle) {
        DefaultVolume.store(volume, std::memory_order_relaxed);
        return MMSYSERR_NOERROR;
    }
    MidiOut* out = Find(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    out->volume = volume;
    // Back to the song's own values when the volume returns to full.
    if (volume == kFullVolume) {
        for (int channel = 0; channel < 16; ++channel) {
            out->port->Send(static_cast<DWORD>(kControlChange | channel) | DWORD{kVolumeController} << 8 |
                            DWORD{out->channelVolume[channel]} << 16);
        }
    }
    SendChannelVolumes(out);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutGetVolume(HMIDIOUT handle, DWORD* volume) {
    if (!volume) return MMSYSERR_INVALPARAM;
    if (!handle) {
        *volume = DefaultVolume.load(std::memory_order_relaxed);
        return MMSYSERR_NOERROR;
    }
    const MidiOut* out = Find(handle);
    if (!out) return MMSYSERR_INVALHANDLE;
    *volume = out->volume;
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle) {
    MidiOut* out = Handles().Take(handle, MidiKind::Output);
    if (!out) return MMSYSERR_INVALHANDLE;
    delete out;
    return MMSYSERR_NOERROR;
}

std::size_t platform::midi::LiveMidiOutCount() { return Handles().Count(); }
