#include "music/no_repeat_picker.h"

#include <algorithm>
#include <iterator>

#include "music/random_source.h"

namespace {
constexpr int kFlagCount = static_cast<int>(std::size(UsedFlags));

bool IsUsed(int v) { return v >= 0 && v < kFlagCount && UsedFlags[v] != 0; }

void MarkUsed(int v) {
    if (v >= 0 && v < kFlagCount) {
        UsedFlags[v] = 1;
    }
}
}  // namespace

int PickNoRepeat(int lo, int hi) {
    int v = TheRandomSource.RandomInRange(lo, hi);
    if (!IsUsed(v)) {
        MarkUsed(v);
        return v;
    }
    const int first = v;
    for (;;) {
        // Wrapping to lo rather than to 1 keeps every result inside the range asked for.
        if (++v > hi) {
            v = lo;
        }
        if (v == first) {
            std::fill(std::begin(UsedFlags), std::end(UsedFlags), 0);
            // A range of one value can never draw a different one.
            while (lo < hi && v == first) {
                v = TheRandomSource.RandomInRange(lo, hi);
            }
        }
        if (!IsUsed(v)) {
            MarkUsed(v);
            return v;
        }
    }
}
