/*
 * Forwards MIDI output calls to WINMM, handing each HMIDIOUT out as a plain void pointer that must
 * come back unchanged for send, reset and close, and is dead after close.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <mmsystem.h>

#include "platform/files/win32/public.h"
#include "platform/midi/win32/native_midi.h"

namespace platform::win32 {

unsigned MidiDeviceCount() { return midiOutGetNumDevs(); }

bool MidiDeviceName(unsigned device, std::string* name) {
    MIDIOUTCAPSW caps{};
    if (midiOutGetDevCapsW(device, &caps, sizeof(caps)) != MMSYSERR_NOERROR) return false;
    *name = Utf8FromWide(reinterpret_cast<const char16_t*>(caps.szPname));
    return true;
}

void* OpenMidiDevice(unsigned device, unsigned* error) {
    HMIDIOUT out = nullptr;
    const MMRESULT r = midiOutOpen(&out, device, 0, 0, CALLBACK_NULL);
    // Written on success too, where it becomes MMSYSERR_NOERROR (0).
    if (error) *error = r;
    return r == MMSYSERR_NOERROR ? out : nullptr;
}

unsigned SendMidiMessage(void* device, std::uint32_t message) {
    return midiOutShortMsg(static_cast<HMIDIOUT>(device), message);
}

unsigned ResetMidiDevice(void* device) { return midiOutReset(static_cast<HMIDIOUT>(device)); }

unsigned CloseMidiDevice(void* device) {
    // Silences notes still sounding and returns queued buffers, which would otherwise make
    // midiOutClose fail with MIDIERR_STILLPLAYING.
    midiOutReset(static_cast<HMIDIOUT>(device));
    return midiOutClose(static_cast<HMIDIOUT>(device));
}

}  // namespace platform::win32
