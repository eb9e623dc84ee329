// The clocks on Windows: QueryPerformanceCounter under the host, GetTickCount in the 1/64 s steps the
// animations pace on, and Sleep that sleeps at least as asked.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/core/host.h"
#include "platform/win32/native_window.h"
#include "platform/win32/win32_host.h"

namespace {

TEST(WindowsClock, MonotonicMicrosecondsFollowASleep) {
    const std::uint64_t before = platform::win32::MonotonicMicros();
    platform::win32::SleepMicros(20000);
    const std::uint64_t after = platform::win32::MonotonicMicros();
    EXPECT_GE(after - before, 20000u);
    EXPECT_LT(after - before, 5'000'000u) << "microseconds, not performance-counter ticks";
}

TEST(WindowsClock, TheTickMovesInSixtyFourthsOfASecondUnderTheHost) {
    platform::win32::Win32Host host;  // no window: the clock and sleeps only
    platform::SetHost(&host);
    DWORD previous = GetTickCount();
    for (int i = 0; i < 4; ++i) {
        const DWORD next = WaitForTickAfter(previous);
        EXPECT_NE(next, previous);
        // Steps of 15.625 ms land on 15 or 16 ms.
        const DWORD step = next - previous;
        EXPECT_TRUE(step == 15 || step == 16 || step == 31 || step == 32) << step;
        previous = next;
    }
    const DWORD start = timeGetTime();
    Sleep(30);
    EXPECT_GE(timeGetTime() - start, 30u);
    platform::SetHost(nullptr);
}

}  // namespace
