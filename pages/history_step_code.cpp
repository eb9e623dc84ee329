/*
 * Packs the difference between two equally long byte buffers into a compact code that can set a
 * buffer to either side of the change. Encoding finds the runs of differing bytes, then writes
 * their positions once and their old and new values as two separate streams. One walk over the
 * code serves both applying and validating, so both read the format by the same rules.
 */
#include "pages/history_step_code.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Seven bits go in each byte, lowest first, and a set top bit means more follow: 300 becomes AC
// 02.
void PutNumber(std::vector<BYTE>& out, std::size_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<BYTE>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<BYTE>(value));
}

// Reads code from a checked position; a number past the end or wider than 56 bits fails.
class Reader {
public:
    explicit Reader(const std::vector<BYTE>& code) : code_(code) {}
    bool Number(std::size_t& value) {
        value = 0;
        for (int shift = 0; shift < 56; shift += 7) {
            if (at_ >= code_.size()) return false;
            const BYTE byte = code_[at_++];
            value |= static_cast<std::size_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return true;
        }
        return false;
    }
    bool Byte(BYTE& value) {
        if (at_ >= code_.size()) return false;
        value = code_[at_++];
        return true;
    }
    bool AtEnd() const { return at_ == code_.size(); }

private:
    const std::vector<BYTE>& code_;
    std::size_t at_ = 0;
};

struct Run {
    std::size_t start;
    std::size_t length;
};

// The (count, value) pairs of the values at the runs, in order.
void PutValues(std::vector<BYTE>& out, const std::vector<Run>& runs, const BYTE* values) {
    // Collected apart because the number of pairs, known only at the end, is written ahead of
    // them.
    std::vector<BYTE> pairs;
    std::size_t pairCount = 0;
    std::size_t count = 0;
    BYTE current = 0;
    for (const Run& run : runs)
        for (std::size_t i = run.start; i < run.start + run.length; ++i) {
            if (count > 0 && values[i] == current) {
                ++count;
                continue;
            }
            if (count > 0) {
                PutNumber(pairs, count);
                pairs.push_back(current);
                ++pairCount;
            }
            current = values[i];
            count = 1;
        }
    if (count > 0) {
        PutNumber(pairs, count);
        pairs.push_back(current);
        ++pairCount;
    }
    PutNumber(out, pairCount);
    out.insert(out.end(), pairs.begin(), pairs.end());
}

// Walks the code: the runs, then both value streams. Writes the chosen side into pixels when given.
bool Walk(const std::vector<BYTE>& code, std::size_t count, const ChangeSide* side, BYTE* pixels) {
    Reader reader(code);
    std::size_t runCount = 0;
    // Each run covers at least one byte, so more runs than bytes cannot be right; this also bounds
    // the reservation below.
    if (!reader.Number(runCount) || runCount > count) return false;
    std::vector<Run> runs;
    runs.reserve(runCount);
    std::size_t end = 0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < runCount; ++i) {
        std::size_t gap = 0;
        std::size_t length = 0;
        if (!reader.Number(gap) || !reader.Number(length) || length == 0) return false;
        // Subtracting from what is left, instead of adding to end, keeps huge numbers from
        // wrapping past the test; end never exceeds count.
        if (gap > count - end || length > count - end - gap) return false;
        runs.push_back(Run{end + gap, length});
        end += gap + length;
        changed += length;
    }
    for (const ChangeSide stream : {ChangeSide::Before, ChangeSide::After}) {
        const bool write = side != nullptr && *side == stream;
        std::size_t pairs = 0;
        if (!reader.Number(pairs)) return false;
        std::size_t run = 0;
        std::size_t inRun = 0;
        std::size_t covered = 0;
        for (std::size_t p = 0; p < pairs; ++p) {
            std::size_t n = 0;
            BYTE value = 0;
            // Keeping covered within changed also keeps the write loop below from stepping past
            // the last run.
            if (!reader.Number(n) || !reader.Byte(value) || n == 0 || n > changed - covered) return false;
            covered += n;
            // The side not asked for is still read, to check it and to reach what follows.
            if (!write) continue;
            while (n > 0) {
                // A pair may span several runs, so each write stops at the end of the current run.
                const std::size_t take = std::min(n, runs[run].length - inRun);
                std::memset(pixels + runs[run].start + inRun, value, take);
                n -= take;
                inRun += take;
                if (inRun == runs[run].length) {
                    ++run;
                    inRun = 0;
                }
            }
        }
        if (covered != changed) return false;
    }
    return reader.AtEnd();
}

}  // namespace

// Before 5 5 5 5 and after 5 9 9 5 give 1, 1 2, 1 2 5, 1 2 9: one run, its gap and length, then
// each side's pairs. Equal buffers give an empty code.
std::vector<BYTE> EncodeChange(const BYTE* before, const BYTE* after, std::size_t count) {
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < count) {
        // Whole words first: most of a page is the same before and after.
        while (i + 8 <= count && std::memcmp(before + i, after + i, 8) == 0) i += 8;
        while (i < count && before[i] == after[i]) ++i;
        if (i == count) break;
        const std::size_t start = i;
        while (i < count && before[i] != after[i]) ++i;
        runs.push_back(Run{start, i - start});
    }
    std::vector<BYTE> code;
    if (runs.empty()) return code;
    PutNumber(code, runs.size());
    std::size_t end = 0;
    for (const Run& run : runs) {
        // Runs ascend without overlap, so the gap from the previous run's end cannot go negative.
        PutNumber(code, run.start - end);
        PutNumber(code, run.length);
        end = run.start + run.length;
    }
    PutValues(code, runs, before);
    PutValues(code, runs, after);
    return code;
}

// An empty code leaves pixels untouched. No length is checked here, so pixels must reach the end
// of the last run.
void ApplyChange(const std::vector<BYTE>& code, ChangeSide side, BYTE* pixels) {
    // The code was checked when it was made or read, so the walk cannot fail here.
    Walk(code, SIZE_MAX, &side, pixels);
}

// Pass the size of the buffer the code will be applied to, since this is where runs are held to
// it. An empty code is refused.
bool IsValidChange(const std::vector<BYTE>& code, std::size_t count) {
    return !code.empty() && Walk(code, count, nullptr, nullptr);
}
