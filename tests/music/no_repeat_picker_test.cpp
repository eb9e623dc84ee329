/*
 * Checks a picker that hands out the values of a range in random order without repeats until all
 * are used, then begins a new cycle. Its state is global: UsedFlags, indexed by the value itself,
 * and TheRandomSource, so each test clears the flags and seeds the generator before it picks.
 * Results are gathered in sets: as many calls as the range has values can give the whole range
 * only if no value came twice.
 */
#include "music/no_repeat_picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <set>
#include <vector>

#include "music/random_source.h"

namespace {

constexpr int kSounds = 34;

std::set<int> AllSounds() {
    std::set<int> all;
    for (int v = 1; v <= kSounds; ++v) {
        all.insert(v);
    }
    return all;
}

std::set<int> FlaggedValues() {
    std::set<int> flagged;
    // Starts at index 0, below the range, so a stray flag outside 1 to 34 also makes a comparison
    // fail.
    for (int v = 0; v < static_cast<int>(std::size(UsedFlags)); ++v) {
        if (UsedFlags[v] != 0) {
            flagged.insert(v);
        }
    }
    return flagged;
}

// What the next call's first draw will be, without disturbing the generator.
int PeekFirstDraw() {
    RandomSource copy = TheRandomSource;
    return copy.RandomInRange(1, kSounds);
}

class PickNoRepeatTest : public testing::TestWithParam<DWORD> {
protected:
    // The state at program start: no value returned yet.
    void SetUp() override {
        std::fill(std::begin(UsedFlags), std::end(UsedFlags), 0);
        TheRandomSource.Seed(GetParam());
    }

    std::vector<int> Pick(int count) {
        std::vector<int> picks;
        for (int i = 0; i < count; ++i) {
            picks.push_back(PickNoRepeat(1, kSounds));
        }
        return picks;
    }
};

TEST_P(PickNoRepeatTest, FirstThirtyFourCallsReturnEverySoundOnce) {
    const std::vector<int> picks = Pick(kSounds);
    EXPECT_EQ(std::set<int>(picks.begin(), picks.end()), AllSounds());
    // After call 34 every flag is still set; the clearing is left to the call that opens the next
    // cycle.
    EXPECT_EQ(FlaggedValues(), AllSounds());
}

TEST_P(PickNoRepeatTest, ThirtyFifthCallStartsANewCycleAwayFromItsOwnFirstDraw) {
    Pick(kSounds);
    // Has to be read before the pick, which moves the generator on.
    const int firstDraw = PeekFirstDraw();
    const int opening = PickNoRepeat(1, kSounds);
    EXPECT_NE(opening, firstDraw);
    // A single flag shows that the opening call cleared the other 33 and marked its own result, so
    // the next 33 calls must give the rest.
    EXPECT_EQ(FlaggedValues(), std::set<int>{opening});

    const std::vector<int> rest = Pick(kSounds - 1);
    std::set<int> expected = AllSounds();
    expected.erase(opening);
    EXPECT_EQ(std::set<int>(rest.begin(), rest.end()), expected);
}

// Cycles go on indefinitely: each block of 34 after the first one is a whole cycle too, since
// the opening call of a cycle is the one that clears the flags.
TEST_P(PickNoRepeatTest, LaterCyclesStayComplete) {
    Pick(kSounds);
    for (int cycle = 0; cycle < 20; ++cycle) {
        const std::vector<int> picks = Pick(kSounds);
        ASSERT_EQ(std::set<int>(picks.begin(), picks.end()), AllSounds()) << "cycle " << cycle;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, PickNoRepeatTest, testing::Values(1u, 2u, 12345u, 0xFFFFFFFFu));

struct CollisionCase {
    const char* name;
    std::vector<int> used;  // flagged before the call; Seed(1) makes the first draw 8
    int expected;
};

void PrintTo(const CollisionCase& c, std::ostream* os) { *os << c.name; }

class PickNoRepeatCollisionTest : public testing::TestWithParam<CollisionCase> {};

TEST_P(PickNoRepeatCollisionTest, UsedFirstDrawMovesToTheNextFreeValue) {
    const CollisionCase& c = GetParam();
    std::fill(std::begin(UsedFlags), std::end(UsedFlags), 0);
    for (int v : c.used) {
        UsedFlags[v] = 1;
    }
    TheRandomSource.Seed(1);
    // Seed 1 first yields 41, and 1 + 41 % 34 is 8. The expected results all build on that 8, so
    // the test ends here if the draw differs.
    ASSERT_EQ(PeekFirstDraw(), 8);

    EXPECT_EQ(PickNoRepeat(1, kSounds), c.expected);
    EXPECT_EQ(UsedFlags[c.expected], 1);
}

std::vector<int> Span(int from, int to) {
    std::vector<int> values;
    for (int v = from; v <= to; ++v) {
        values.push_back(v);
    }
    return values;
}

std::vector<int> Joined(std::vector<int> a, std::initializer_list<int> b) {
    a.insert(a.end(), b);
    return a;
}

// A used 8 is passed over upwards, and 34 is followed by 1. With 8 to 34 and 1 to 6 flagged, 33
// values are used and the search wraps round to 7, the last free one.
INSTANTIATE_TEST_SUITE_P(
    Flags, PickNoRepeatCollisionTest,
    testing::Values(CollisionCase{"free", {}, 8},
                    CollisionCase{"others_used", {1, 7, 9, 34}, 8},
                    CollisionCase{"hit", {8}, 9},
                    CollisionCase{"hit_run", {8, 9, 10}, 11},
                    CollisionCase{"wraps_to_one", Span(8, 34), 1},
                    CollisionCase{"wraps_past_one", Joined(Span(8, 34), {1, 2}), 3},
                    CollisionCase{"last_free_below", Joined(Span(8, 34), {1, 2, 3, 4, 5, 6}), 7}),
    [](const testing::TestParamInfo<CollisionCase>& info) { return std::string(info.param.name); });

TEST(PickNoRepeatRangeTest, SingleValueRangeKeepsReturningIt) {
    std::fill(std::begin(UsedFlags), std::end(UsedFlags), 0);
    TheRandomSource.Seed(1);
    for (int i = 0; i < 3; ++i) {
        // From the second call on the only value is already used, so a new cycle has to open with
        // the value just returned.
        EXPECT_EQ(PickNoRepeat(1, 1), 1);
    }
}

TEST(PickNoRepeatRangeTest, RangeNotStartingAtOneStaysInside) {
    std::fill(std::begin(UsedFlags), std::end(UsedFlags), 0);
    TheRandomSource.Seed(99);
    for (int cycle = 0; cycle < 10; ++cycle) {
        std::set<int> picks;
        for (int i = 0; i < 4; ++i) {
            // Flags 5 to 8 alone decide when a cycle is over; the clear flags outside the range
            // must not hold up the next one.
            picks.insert(PickNoRepeat(5, 8));
        }
        ASSERT_EQ(picks, (std::set<int>{5, 6, 7, 8})) << "cycle " << cycle;
    }
}

}  // namespace
