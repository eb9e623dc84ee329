// The clocks on a fake host: GetTickCount in whole 1/64 s steps, timeGetTime in milliseconds,
// Sleep presenting the screen before it waits.
#include <gtest/gtest.h>

#include <vector>

#include "platform/null/quiet_host.h"
#include "platform/window/screen.h"
#include "platform/platform.h"

namespace {

class FakeClockHost : public platform::headless::QuietHost {
public:
    std::uint64_t& now = now_;
    std::vector<std::uint64_t> sleeps;
    std::vector<std::uint64_t> presentedAt;

    void SleepMicros(std::uint64_t us) override {
        sleeps.push_back(us);
        now_ += us;
    }
    void Present(const std::uint32_t*) override { presentedAt.push_back(now_); }
};

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetHost(&host_); }
    void TearDown() override { platform::SetHost(nullptr); }
    FakeClockHost host_;
};

TEST_F(ClockTest, TickCountMovesInWholeSixtyFourthsOfASecond) {
    struct Case {
        std::uint64_t micros;
        DWORD ticks;
        DWORD ms;
    } cases[] = {
        {0, 0, 0},
        {15624, 0, 15},
        {15625, 15, 15},         // 15.625 ms rounds down
        {31249, 15, 31},
        {31250, 31, 31},
        {46875, 46, 46},
        {62500, 62, 62},
        {1000000, 1000, 1000},   // 64 steps make a second exactly
        {1015624, 1000, 1015},
        {450000, 437, 450},      // 450 ms is reached only at the next step, 453 ms
        {453125, 453, 453},
        {4294967296000ull, 4294967281u, 0},  // 32 bits wrap; the tick still lags its last step
    };
    for (const Case& c : cases) {
        host_.now = c.micros;
        EXPECT_EQ(GetTickCount(), c.ticks) << c.micros;
        EXPECT_EQ(timeGetTime(), c.ms) << c.micros;
    }
}

TEST_F(ClockTest, SleepPresentsWhatWasDrawnThenWaitsOnTheHostClock) {
    host_.now = 1000;
    platform::core::MarkScreenDrawn();
    Sleep(125);
    Sleep(0);
    ASSERT_EQ(host_.sleeps.size(), 2u);
    EXPECT_EQ(host_.sleeps[0], 125000u);
    EXPECT_EQ(host_.sleeps[1], 0u);
    EXPECT_EQ(timeGetTime(), 126u);
    ASSERT_FALSE(host_.presentedAt.empty());
    EXPECT_EQ(host_.presentedAt[0], 1000u) << "presented before the wait";
}

TEST(ClockWithoutHost, ReadsTheMonotonicClock) {
    platform::SetHost(nullptr);
    const DWORD before = timeGetTime();
    const DWORD ticksBefore = GetTickCount();
    Sleep(40);
    const DWORD elapsed = timeGetTime() - before;
    const DWORD ticksElapsed = GetTickCount() - ticksBefore;
    EXPECT_GE(elapsed, 40u);
    EXPECT_LE(ticksElapsed, elapsed + 16) << "the tick lags the millisecond clock by less than one step";
    EXPECT_GE(ticksElapsed + 16, elapsed);
}

}  // namespace
