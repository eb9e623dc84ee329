#include "music/random_source.h"

#include <cstdint>

#include "platform/clock.h"

namespace {
constexpr int kDrawsPerSeed = 1000;
constexpr int kWideRangeFrom = 32767;
}  // namespace

RandomSource::RandomSource() { Seed(timeGetTime()); }

void RandomSource::Seed(DWORD seed) {
    State = seed;
    DrawCount = 0;
}

int RandomSource::Next15() {
    State = State * 214013u + 2531011u;
    return static_cast<int>((State >> 16) & 0x7FFF);
}

int RandomSource::RandomInRange(int lo, int hi) {
    if (++DrawCount > kDrawsPerSeed) {
        Seed(timeGetTime());
    }
    std::int64_t r = Next15();
    if (hi >= kWideRangeFrom) {
        r = (r << 15) | Next15();
    }
    // Widened so that a range reaching the ends of int neither overflows nor divides by zero.
    std::int64_t width = static_cast<std::int64_t>(hi) - lo + 1;
    if (width <= 0) {
        return lo;
    }
    return static_cast<int>(lo + r % width);
}
