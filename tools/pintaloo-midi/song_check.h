// The song check the MIDI tool's commands share: the loader's verdict and the player's own run,
// printed.
#pragma once
#include <cstdint>

enum class Verdict { Refused, Plays, EndsAtOnce, RestartsOften };

struct SongCheck {
    Verdict verdict = Verdict::Refused;
    // The tick on which the player ended the song (one tick a millisecond); 0 when it played on
    // through the whole run.
    std::uint64_t endTick = 0;
};

// Prints the loader's verdict ("ok" unless quietWhenOk), and a warning for a song that the player
// ends within a second of its start, found by running the player itself for a bounded time.
SongCheck Check(const char* path, bool quietWhenOk);
