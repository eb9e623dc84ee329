// The song check the MIDI tool's commands share: the loader's verdict, printed.
#pragma once

enum class Verdict { Refused, Plays, RestartsEveryTick };

// Prints the loader's verdict ("ok" unless quietWhenOk), and a warning for a song that loads but
// never gets past its start.
Verdict Check(const char* path, bool quietWhenOk);
