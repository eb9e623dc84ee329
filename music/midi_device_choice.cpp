// Which MIDI output the music uses: the first device whose name lacks "401", else the mapper.
#include <cstring>
#include <mutex>

#include "music/midi_sequencer.h"

void MidiSequencer::ChooseMidiOutDevice() {
    UINT count = midiOutGetNumDevs();
    for (UINT i = 0; i < count; ++i) {
        MIDIOUTCAPSA caps{};
        if (midiOutGetDevCapsA(i, &caps, sizeof(caps)) != MMSYSERR_NOERROR) continue;
        caps.szPname[sizeof(caps.szPname) - 1] = 0;
        if (std::strstr(caps.szPname, "401")) continue;
        DeviceId = static_cast<int>(i);
        return;
    }
    DeviceId = -1;
}

void MidiSequencer::OpenMusicDevice() {
    if (Output) return;
    ChooseMidiOutDevice();
    HMIDIOUT out = OpenMidiOut(DeviceId);
    {
        // A song may be timing itself without a device meanwhile; its tick reads the handle.
        std::lock_guard<std::mutex> hold(lock_);
        Output = out;
    }
    if (!out) DeviceId = -2;
}
