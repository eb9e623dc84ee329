// The running copy's single-instance channel: which lines it answers, and callers that misbehave (one
// that hangs up before its answer, one that sends its request a byte at a time). Neither may end the
// program or hold its window thread.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/app.h"
#include "app/app_globals.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

class InstanceChannel : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // As a process started from a desktop has it: a closed peer kills unless the write says not to.
        signal(SIGPIPE, SIG_DFL);
    }
    std::string SocketPath() const {
        for (const auto& entry : fs::directory_iterator(runtimeDir))
            if (entry.path().extension() == ".sock") return entry.path().string();
        return "";
    }
    int Connect() const {
        const std::string path = SocketPath();
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }
    // Sends one line and returns what comes back before the running copy closes the connection ("" for
    // no answer at all).
    std::string Ask(const std::string& line) {
        const int fd = Connect();
        EXPECT_GE(fd, 0);
        if (fd < 0) return "";
        timeval wait{3, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        EXPECT_EQ(send(fd, line.data(), line.size(), MSG_NOSIGNAL), static_cast<ssize_t>(line.size()));
        std::string answer;
        char buffer[64];
        for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, static_cast<std::size_t>(got));
        close(fd);
        return answer;
    }
};

TEST_F(InstanceChannel, AnswersOnlyWholeRequestsOfAnOperationAWindowAndAnArgument) {
    Start();
    ASSERT_FALSE(SocketPath().empty());
    const std::string window = std::to_string(HandleToULong(MainWindow));
    struct Case {
        std::string line;
        std::string answer;
    };
    const Case cases[] = {
        {"iconic " + window + " 0\n", "0\n"},
        {"unknown " + window + " 0\n", "0\n"},  // understood, and no such call
        {"iconic " + window + "\n", ""},         // no argument
        {"iconic\n", ""},
        {"iconic window 0\n", ""},
        {"\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Ask(c.line), c.answer);
    }
    program->Advance(0);
    Settle();
    EXPECT_FALSE(program->Finished());
}

TEST_F(InstanceChannel, ACallerThatHangsUpBeforeItsAnswerDoesNotEndTheProgram) {
    Start();
    ASSERT_FALSE(SocketPath().empty());
    const std::string request = "iconic " + std::to_string(HandleToULong(MainWindow)) + " 0\n";
    for (int round = 0; round < 20; ++round) {
        const int fd = Connect();
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
        close(fd);
    }
    // Give the answers time to be written to the closed connections.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    program->Advance(0);
    Settle();
    EXPECT_FALSE(program->Finished());
    EnterColouringScreen();
}

TEST_F(InstanceChannel, ASlowCallerNeitherHoldsTheWindowNorStaysConnected) {
    Start();
    ASSERT_FALSE(SocketPath().empty());
    std::atomic<bool> trickling{true};
    std::atomic<int> dropped{0};
    // A byte every 100 ms for 4 s, never a whole line; reconnecting whenever it is dropped.
    std::thread caller([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
        int fd = Connect();
        while (std::chrono::steady_clock::now() < end) {
            if (fd < 0 || send(fd, "i", 1, MSG_NOSIGNAL) != 1) {
                if (fd >= 0) {
                    close(fd);
                    ++dropped;
                }
                fd = Connect();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (fd >= 0) close(fd);
        trickling = false;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EnterColouringScreen();
    ClickPage(FillablePoint());
    const bool answeredWhileTrickling = trickling;
    caller.join();
    EXPECT_TRUE(answeredWhileTrickling) << "the window thread waited for the slow caller";
    EXPECT_GE(dropped.load(), 1) << "the slow caller was kept";
}

}  // namespace
}  // namespace app_test
