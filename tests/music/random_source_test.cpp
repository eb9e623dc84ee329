#include "music/random_source.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/clock.h"
#include "tests/music/fake_host.h"

namespace {

// From seed 1 the generator yields 41, 18467, 6334, ...
constexpr int kSeedOneFirst = 41;
constexpr int kSeedOneSecond = 18467;
constexpr int kSeedOneThird = 6334;

int FirstDrawAfterSeed(DWORD seed) {
    RandomSource model;
    model.Seed(seed);
    return model.RandomInRange(0, 32766);
}

struct RangeCase {
    const char* name;
    int lo;
    int hi;
    int expected;    // the first result after Seed(1)
    int nextResult;  // RandomInRange(0, 32766) right after it: shows how many values were drawn
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RandomInRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(RandomInRangeTest, DrawsFifteenOrThirtyBitsByHi) {
    const RangeCase& c = GetParam();
    RandomSource source;
    source.Seed(1);
    EXPECT_EQ(source.RandomInRange(c.lo, c.hi), c.expected);
    EXPECT_EQ(source.RandomInRange(0, 32766), c.nextResult);
}

constexpr int kThirtyBits = (kSeedOneFirst << 15) | kSeedOneSecond;

INSTANTIATE_TEST_SUITE_P(
    Ranges, RandomInRangeTest,
    testing::Values(
        // hi below 32767: one 15-bit value.
        RangeCase{"fifteen_bit_full", 0, 32766, kSeedOneFirst, kSeedOneSecond},
        RangeCase{"sounds", 1, 34, 1 + kSeedOneFirst % 34, kSeedOneSecond},
        RangeCase{"negative", -10, -1, -10 + kSeedOneFirst % 10, kSeedOneSecond},
        RangeCase{"single", 5, 5, 5, kSeedOneSecond},
        // hi of 32767 or more: two values, the first in the high bits, whatever the range's width.
        RangeCase{"hi_32767", 0, 32767, kThirtyBits % 32768, kSeedOneThird},
        RangeCase{"single_32767", 32767, 32767, 32767, kSeedOneThird},
        RangeCase{"thirty_bit_full", 0, (1 << 30) - 1, kThirtyBits, kSeedOneThird},
        RangeCase{"int_max", 0, INT_MAX, kThirtyBits, kSeedOneThird},
        RangeCase{"whole_int", INT_MIN, INT_MAX, INT_MIN + kThirtyBits, kSeedOneThird},
        // An empty range cannot hold a result; lo comes back rather than a division by zero.
        RangeCase{"empty", 10, 3, 10, kSeedOneSecond}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST(RandomSourceTest, StartsSeededFromTheMillisecondClock) {
    FakeHost host;
    host.SetMillis(123456);
    RandomSource source;
    EXPECT_EQ(source.DrawCount, 0);
    EXPECT_EQ(source.RandomInRange(0, 32766), FirstDrawAfterSeed(timeGetTime()));
}

// The clock moves on a second before every draw, so a draw that reseeds can be told by its value.
TEST(RandomSourceTest, ReseedsOnTheThousandAndFirstDrawAndEveryThousandAndOneAfter) {
    FakeHost host;
    host.SetMillis(0);
    RandomSource source;
    for (int draw = 1; draw <= 3003; ++draw) {
        host.SetMillis(static_cast<std::uint64_t>(draw) * 1000);
        const int value = source.RandomInRange(0, 32766);
        const bool reseeds = draw == 1001 || draw == 2002 || draw == 3003;
        if (reseeds) {
            EXPECT_EQ(value, FirstDrawAfterSeed(timeGetTime())) << "draw " << draw;
        }
        const int expectedCount = draw <= 1000 ? draw : (draw - 1001) % 1001;
        ASSERT_EQ(source.DrawCount, expectedCount) << "draw " << draw;
    }
}

}  // namespace
