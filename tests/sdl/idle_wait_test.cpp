// The SDL host's wait while it has no display: as long as asked, and ended by a wake from any
// thread, including the one that carries the end-of-session signals.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/clock/session_end.h"
#include "platform/sdl/idle_wait.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_signals.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(IdleWaitTest, WaitsTheWholeTimeoutWhenNobodyWakes) {
    platform::sdl::IdleWait wait;
    const auto start = Clock::now();
    wait.Wait(250);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));
}

TEST(IdleWaitTest, AWakeBeforeTheWaitIsNotLost) {
    platform::sdl::IdleWait wait;
    wait.Wake();
    wait.Wait(~0u);  // would never return if the wake were lost
    SUCCEED();
}

// Without a display the host waits on its own; a wake from another thread ends an endless wait,
// and so does a session-end signal, which its handler cannot deliver itself.
TEST(SdlHostWaitTest, EndlessWaitEndsForAWakeAndForASignal) {
    platform::sdl::InstallSessionEndSignals();
    platform::sdl::SdlHost host;
    platform::SetHost(&host);
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        host.Wake();
    });
    host.WaitForEvents(~0u);
    waker.join();
    std::thread signaller([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        kill(getpid(), SIGTERM);
    });
    host.WaitForEvents(~0u);
    signaller.join();
    EXPECT_TRUE(platform::core::SessionEnding());
    platform::SetHost(nullptr);
}

}  // namespace
