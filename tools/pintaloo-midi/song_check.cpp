#include "tools/pintaloo-midi/song_check.h"

#include <cstdio>

#include "music/midi_loader.h"
#include "music/midi_sequencer.h"
#include "platform/language.h"
#include "platform/null/quiet_host.h"
#include "platform/null/recording_midi.h"
#include "platform/null/virtual_timer.h"

namespace {

// The player needs this long to say whether a song lasts a second: a tick sends a bounded number
// of events, so the run is bounded too, whatever the file holds.
constexpr int kRunTicks = static_cast<int>(MidiSequencer::kShortestLoopMs) + 1;

// The player's own run in virtual time: the tick of its first restart, 0 if none came.
std::uint64_t FirstEnd(const char* path) {
    platform::headless::QuietHost host;
    platform::SetHost(&host);
    std::uint64_t end = 0;
    {
        platform::headless::VirtualTimer timer;
        platform::headless::RecordingMidi device;
        timer.onSetDuringTick = [&] {
            if (!end) end = timer.Ticks();
        };
        MidiSequencer sequencer;
        sequencer.Output = sequencer.OpenMidiOut(0);
        sequencer.StartSong(path);
        for (int i = 0; i < kRunTicks && !end; ++i) timer.Step();
        sequencer.CloseMidiOut();
    }
    platform::SetHost(nullptr);
    return end;
}

}  // namespace

SongCheck Check(const char* path, bool quietWhenOk) {
    MidiSong song{};
    const char* problem = LoadMidiFile(path, &song);
    FreeMidiSong(&song);
    if (problem) {
        std::printf("%s\n", problem);
        return {};
    }
    if (!quietWhenOk) std::printf("ok\n");
    SongCheck result{Verdict::Plays, FirstEnd(path)};
    if (result.endTick == 1) {
        result.verdict = Verdict::EndsAtOnce;
        std::fputs(Tr("warning: the player ends the song on its first tick, so it starts it again every second "
                      "(it would restart on every tick) and no music plays\n"),
                   stdout);
    } else if (result.endTick) {
        result.verdict = Verdict::RestartsOften;
        std::printf(Tr("warning: the player ends the song %llu ms after its start, so it starts it again every "
                       "second instead of %.0f times a second\n"),
                    static_cast<unsigned long long>(result.endTick), 1000.0 / double(result.endTick));
    }
    return result;
}
