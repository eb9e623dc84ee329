// The POSIX sleep goes on with the time left after a signal and gives up on any other failure, so a
// refused sleep never becomes a busy loop. The sleep call is scripted: each case lists what the call
// answers, one entry per call.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/clock/posix/posix_sleep.h"
#include "platform/clock/system_clock.h"

namespace {

struct Answer {
    int error;             // 0: the sleep ran to its end
    long remainingMicros;  // what an interrupted call says is left
};

std::vector<Answer> script;
std::vector<long> requests;  // microseconds asked for, one per call

int ScriptedSleep(const timespec* request, timespec* remaining) {
    requests.push_back(request->tv_sec * 1000000L + request->tv_nsec / 1000L);
    if (requests.size() > script.size() + 1) return 0;  // a runaway loop ends here and fails below
    const Answer answer = requests.size() <= script.size() ? script[requests.size() - 1] : Answer{0, 0};
    if (answer.error == 0) return 0;
    remaining->tv_sec = answer.remainingMicros / 1000000L;
    remaining->tv_nsec = answer.remainingMicros % 1000000L * 1000L;
    errno = answer.error;
    return -1;
}

TEST(PosixSleep, GoesOnWithTheTimeLeftAfterASignalAndStopsOnAnyOtherFailure) {
    struct Case {
        const char* name;
        std::uint64_t micros;
        std::vector<Answer> answers;
        std::vector<long> expected;
    } cases[] = {
        {"sleeps once", 2500001, {{0, 0}}, {2500001}},
        {"two signals", 500000, {{EINTR, 300000}, {EINTR, 1000}, {0, 0}}, {500000, 300000, 1000}},
        {"refused", 500000, {{EINVAL, 500000}}, {500000}},
        {"a signal, then refused", 500000, {{EINTR, 200000}, {EFAULT, 200000}}, {500000, 200000}},
        {"nothing to sleep", 0, {{0, 0}}, {0}},
    };
    for (const Case& c : cases) {
        script = c.answers;
        requests.clear();
        platform::core::SleepWith(ScriptedSleep, c.micros);
        EXPECT_EQ(requests, c.expected) << c.name;
    }
}

void Ignore(int) {}

// The real sleep, interrupted over and over by a signal whose handler does not restart calls, still
// lasts its whole length.
TEST(PosixSleep, ASleepInterruptedBySignalsLastsItsWholeLength) {
    struct sigaction action {};
    action.sa_handler = Ignore;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    const pthread_t sleeper = pthread_self();
    std::atomic<bool> done{false};
    std::atomic<int> sent{0};
    std::thread interrupter([&] {
        while (!done.load()) {
            pthread_kill(sleeper, SIGUSR1);
            sent.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    platform::core::SystemSleepMicros(100000);
    const auto slept = std::chrono::steady_clock::now() - start;
    done.store(true);
    interrupter.join();
    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_GT(sent.load(), 2);
    EXPECT_GE(slept, std::chrono::milliseconds(100));
}

}  // namespace
