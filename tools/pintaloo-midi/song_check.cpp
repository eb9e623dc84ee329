/*
 * Loads a song just to judge it: a loader complaint gives Refused, a song with no track longer
 * than zero ticks gives RestartsEveryTick, and anything else gives Plays.
 */
#include "tools/pintaloo-midi/song_check.h"

#include <cstdio>

#include "music/midi_loader.h"

namespace {

constexpr const char* kRestartsEveryTick =
    "warning: every track ends on its first tick, so the song restarts on every tick and no music plays";

}  // namespace

Verdict Check(const char* path, bool quietWhenOk) {
    MidiSong song{};
    const char* problem = LoadMidiFile(path, &song);
    // One track with a length is enough; a song without tracks leaves this false and gets the
    // warning.
    bool anyLength = false;
    if (!problem)
        for (int i = 0; i < song.trackCount; ++i) anyLength |= song.tracks[i].tickLength > 0;
    FreeMidiSong(&song);
    if (problem) {
        std::printf("%s\n", problem);
        return Verdict::Refused;
    }
    if (!quietWhenOk) std::printf("ok\n");
    if (!anyLength) {
        std::printf("%s\n", kRestartsEveryTick);
        return Verdict::RestartsEveryTick;
    }
    return Verdict::Plays;
}

