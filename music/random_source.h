// The program's random numbers: a 15-bit generator that reseeds itself from the millisecond clock
// every 1000 draws.
#pragma once
#include "platform/types.h"

class RandomSource {
public:
    RandomSource();  // seeded with timeGetTime()
    virtual ~RandomSource() = default;

    // lo + r mod (hi - lo + 1); r has 30 bits when hi >= 32767, else 15.
    int RandomInRange(int lo, int hi);

    // Restarts the generator from a known seed with no draws counted, so tests can predict draws.
    void Seed(DWORD seed);

    int DrawCount = 0;  // draws since the generator was last seeded
    DWORD State = 0;

private:
    int Next15();
};

extern RandomSource TheRandomSource;
