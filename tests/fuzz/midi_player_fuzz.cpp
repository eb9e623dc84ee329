// Any bytes as the song file: the loader refuses or accepts them, and an accepted song plays for
// a while on a virtual timer, restarts included, without reading outside a track's bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "music/midi_loader.h"
#include "music/midi_sequencer.h"
#include "platform/null/quiet_host.h"
#include "platform/null/recording_midi.h"
#include "platform/null/virtual_timer.h"
#include "tests/fuzz/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchFile scratch("-midi.mid");
    const std::string& path = scratch.Path();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    std::fclose(file);
    if (!written) return 0;
    MidiSong song{};
    const char* problem = LoadMidiFile(path.c_str(), &song);
    FreeMidiSong(&song);
    if (problem) return 0;

    static platform::headless::QuietHost host;  // the sequencer's waits pass in virtual time
    platform::SetHost(&host);
    platform::headless::VirtualTimer timer;
    platform::headless::RecordingMidi midi;
    {
        MidiSequencer sequencer;
        sequencer.Output = sequencer.OpenMidiOut(0);
        sequencer.StartSong(path.c_str());
        // Each restart reads the file again; a song without tracks restarts on every tick.
        timer.Step(300);
        sequencer.CloseMidiOut();
    }
    platform::SetHost(nullptr);
    return 0;
}
