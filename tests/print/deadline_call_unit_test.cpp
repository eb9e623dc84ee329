// A call on the print system that does not end in time leaves the window thread free: the waiter gets
// nothing once the limit passes (or the session ends), and a call that ends in time gives its result.
// The printer list waits two seconds for a server that never answers, and a call that ran out of
// memory, or could not get a thread, says so.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <new>
#include <string>

#include "platform/clock/session_end.h"
#include "platform/print/deadline_call.h"
#include "platform/print/system_print_service.h"
#include "tests/window/window_fixture.h"

namespace {

using platform::print::CallWithDeadline;
using platform::print::NoAnswer;

TEST(DeadlineCall, AnAnswerInTimeIsTheResult) {
    std::optional<std::string> got = CallWithDeadline<std::string>([] { return std::string("queues"); }, 5000);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, "queues");
}

TEST(DeadlineCall, ACallThatNeverAnswersGivesNothingAndIsLeftBehind) {
    // The call outlives the wait: what it uses must be its own (shared here, released at the end).
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::optional<int> got = CallWithDeadline<int>(
        [released, finished] {
            released.wait();
            finished->store(true);
            return 1;
        },
        50);
    EXPECT_FALSE(got.has_value());
    EXPECT_FALSE(finished->load()) << "the waiter came back only when the call ended";
    release->set_value();
}

// The request for the end of the session is program-wide: taken back after the test.
class DeadlineCallAtSessionEnd : public ::testing::Test {
protected:
    void TearDown() override { platform::core::ResetSessionEndForTests(); }
};

TEST_F(DeadlineCallAtSessionEnd, TheEndOfTheSessionEndsTheWait) {
    auto release = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    platform::core::RequestSessionEnd();
    // An hour's limit: only the session's end can bring the waiter back.
    std::optional<int> got = CallWithDeadline<int>(
        [released] {
            released.wait();
            return 1;
        },
        3600 * 1000);
    EXPECT_FALSE(got.has_value());
    release->set_value();
}

// Short of memory is said as such, at once: not two seconds of waiting, and not "no answer".
TEST(DeadlineCall, ACallThatRunsOutOfMemoryGivesNothingAtOnceAndSaysWhy) {
    NoAnswer why = NoAnswer::TimedOut;
    const auto start = std::chrono::steady_clock::now();
    std::optional<int> got = CallWithDeadline<int>([]() -> int { throw std::bad_alloc(); }, 60 * 1000, &why);
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(why, NoAnswer::OutOfMemory);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// With the address space nearly used up no thread's stack fits: the caller hears that no thread
// started, not that the server was silent. In a child process, so the limit ends with it.
[[noreturn]] void CallWithTheAddressSpaceNearlyUsedUp() {
    long pages = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) std::_Exit(3);
    std::fclose(statm);
    const rlim_t used = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit{used + (1u << 20), used + (1u << 20)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(4);
    NoAnswer why = NoAnswer::TimedOut;
    std::optional<int> got = CallWithDeadline<int>([] { return 1; }, 1000, &why);
    std::_Exit(!got && why == NoAnswer::NoThread ? 0 : 1);
}

TEST(DeadlineCallDeathTest, AThreadThatCannotStartIsSaidAsSuch) {
    EXPECT_EXIT(CallWithTheAddressSpaceNearlyUsedUp(), ::testing::ExitedWithCode(0), "");
}

// Keys and clicks made during the wait are taken from the window system and dropped, so an impatient
// click does not press a button of the dialog that comes next.
class DeadlineCallInput : public WindowTest {};

TEST_F(DeadlineCallInput, InputMadeWhileWaitingIsDropped) {
    HWND top = Top();
    SetFocus(top);
    host.HoldKey(VK_RETURN);
    host.HoldClick(500, 600);
    std::optional<int> got = CallWithDeadline<int>(
        [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            return 7;
        },
        5000);
    ASSERT_EQ(got, std::optional<int>(7));
    Pump();
    for (const Seen& s : Log()) {
        EXPECT_FALSE(s.msg >= WM_KEYFIRST && s.msg <= WM_KEYLAST) << "key message " << s.msg;
        EXPECT_FALSE(s.msg >= WM_LBUTTONDOWN && s.msg <= WM_MOUSELAST) << "mouse message " << s.msg;
    }
    DestroyWindow(top);
}

// A clock that moves on 50 ms each time the waiter reads it, so a long limit passes quickly.
std::atomic<long long> clockMs{0};
std::chrono::steady_clock::time_point TickingClock() {
    return std::chrono::steady_clock::time_point(std::chrono::milliseconds(clockMs.fetch_add(50) + 50));
}

// A print server on the loopback that takes connections (the system completes them) and never
// answers, with the deadline call on the ticking clock.
class SilentPrintServer : public ::testing::Test {
protected:
    void SetUp() override {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(listener, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(listener, 16), 0);
        socklen_t length = sizeof address;
        ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
        const char* before = std::getenv("CUPS_SERVER");
        if (before) serverBefore = before;
        setenv("CUPS_SERVER", ("127.0.0.1:" + std::to_string(ntohs(address.sin_port))).c_str(), 1);
        platform::print::SetDeadlineClockForTests(&TickingClock);
    }
    void TearDown() override {
        platform::print::SetDeadlineClockForTests(nullptr);
        if (serverBefore.empty())
            unsetenv("CUPS_SERVER");
        else
            setenv("CUPS_SERVER", serverBefore.c_str(), 1);
        // The call left behind fails once its connection is refused.
        if (listener >= 0) close(listener);
    }

    int listener = -1;
    std::string serverBefore;
};

TEST_F(SilentPrintServer, ThePrinterListIsWaitedForTwoSeconds) {
    platform::print::SystemPrintService service;
    const long long before = clockMs.load();
    const std::vector<platform::print::Printer> printers = service.Printers();
    const long long waited = clockMs.load() - before;
    if (waited < 1000 && service.PrintersReached()) GTEST_SKIP() << "built without the print server's library";
    EXPECT_TRUE(printers.empty());
    EXPECT_FALSE(service.PrintersReached());
    EXPECT_GE(waited, 2000);
    EXPECT_LE(waited, 2000 + 2 * 50) << "waited for longer than the list's limit";
}

}  // namespace
