// A second start of the program finds the first, brings its window forward and ends with 0.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "app/app.h"
#include "app/app_globals.h"
#include "platform/core/host.h"
#include "platform/instance.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

extern char** environ;

namespace app_test {
namespace {

// Starts the bare program as another process; it shares the test's environment and so the
// single-instance folder.
// With `errors`, its standard error goes to that file.
pid_t SpawnSecondStart(const std::string& errors = "") {
    const char* path = PINTALOO_HEADLESS_PROGRAM;
    char* argv[] = {const_cast<char*>(path), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty()) posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Waits for the child, calling `tick` between looks; its exit code, or -1 when it had to be stopped.
template <typename Tick>
int AwaitExit(pid_t pid, Tick tick) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

enum class FirstState { Intro, Minimized, ColouringScreen, DisabledOnTheIntro };

struct SecondStartCase {
    const char* name;
    FirstState first;
};

void PrintTo(const SecondStartCase& c, std::ostream* os) { *os << c.name; }

class SecondStart : public ProgramTest, public ::testing::WithParamInterface<SecondStartCase> {};

TEST_P(SecondStart, BringsTheFirstForwardAndEnds) {
    const SecondStartCase& c = GetParam();
    Start();
    switch (c.first) {
    case FirstState::Intro:
        break;
    case FirstState::Minimized: {
        platform::InputEvent minimize;
        minimize.kind = platform::InputEvent::Kind::Minimized;
        platform::PushInput(minimize);
        Settle();
        ASSERT_TRUE(IsIconic(MainWindow));
        break;
    }
    case FirstState::ColouringScreen:
        EnterColouringScreen();
        break;
    case FirstState::DisabledOnTheIntro:
        // Nothing on the intro enables the window again but the second start (a colouring-screen
        // paint would).
        EnableWindow(MainWindow, FALSE);
        ASSERT_FALSE(IsWindowEnabled(MainWindow));
        break;
    }
    const int raisedBefore = program->Host().Raised();

    const pid_t child = SpawnSecondStart();
    ASSERT_GT(child, 0);
    // The first instance answers the second one's requests whenever it wakes.
    const int exitCode = AwaitExit(child, [&] { program->Advance(60); });
    ASSERT_TRUE(program->WaitIdle());

    EXPECT_EQ(exitCode, 0);
    EXPECT_GT(program->Host().Raised(), raisedBefore);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_FALSE(IsIconic(MainWindow));
    EXPECT_FALSE(program->Host().Minimized());
    EXPECT_FALSE(program->Finished());
}

INSTANTIATE_TEST_SUITE_P(, SecondStart,
                         ::testing::Values(SecondStartCase{"OnTheIntro", FirstState::Intro},
                                           SecondStartCase{"Minimized", FirstState::Minimized},
                                           SecondStartCase{"OnTheColouringScreen", FirstState::ColouringScreen},
                                           SecondStartCase{"DisabledOnTheIntro", FirstState::DisabledOnTheIntro}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SecondStartAlone, BeforeTheFirstHasAWindowItEndsQuietly) {
    // A first instance that holds the name but has no window yet.
    const std::string runtimeDir = ProgramHarness::MakeTempDir();
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1), 0);
    const std::string name = std::string(kMainClassName) + "S" + kMutexSuffix;
    HANDLE marker = CreateMutexA(nullptr, TRUE, name.c_str());
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_EQ(SharedInstanceData(), 0u);

    const pid_t child = SpawnSecondStart();
    ASSERT_GT(child, 0);
    EXPECT_EQ(AwaitExit(child, [] {}), 0);
    CloseHandle(marker);
    fs::remove_all(runtimeDir);
}

// Any process of the user can connect to the channel and say nothing. A flood of such callers must
// neither keep a real second start from handing over promptly nor crowd it out.
TEST_F(ProgramTest, UnderAFloodOfSilentCallersASecondStartHandsOverWithinASecond) {
    Start();
    EnterColouringScreen();
    std::string socketPath;
    for (const auto& entry : fs::directory_iterator(runtimeDir))
        if (entry.path().extension() == ".sock") socketPath = entry.path().string();
    ASSERT_FALSE(socketPath.empty());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socketPath.c_str(), sizeof addr.sun_path - 1);
    std::atomic<bool> flooding{true};
    std::atomic<int> connections{0};
    // Four floods, each keeping 100 silent connections open and opening new ones as fast as it can.
    std::vector<std::thread> floods;
    for (int f = 0; f < 4; ++f)
        floods.emplace_back([&] {
            std::vector<int> open;
            while (flooding) {
                const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
                if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
                    open.push_back(fd);
                    ++connections;
                } else if (fd >= 0) {
                    close(fd);
                }
                if (open.size() > 100) {
                    close(open.front());
                    open.erase(open.begin());
                }
            }
            for (int fd : open) close(fd);
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int raisedBefore = program->Host().Raised();

    const auto started = std::chrono::steady_clock::now();
    const pid_t child = SpawnSecondStart();
    ASSERT_GT(child, 0);
    const int exitCode = AwaitExit(child, [&] { program->Advance(60); });
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    flooding = false;
    for (std::thread& flood : floods) flood.join();
    ASSERT_TRUE(program->WaitIdle());

    EXPECT_GT(connections.load(), 400) << "the flood ran";
    EXPECT_EQ(exitCode, 0);
    EXPECT_LT(took.count(), 1000) << "the second start waited behind the flood";
    EXPECT_GT(program->Host().Raised(), raisedBefore) << "the running copy was raised";
}

// A cleaner of the runtime folder (or of ~/.cache or /tmp, where the marker falls back to) deletes
// every file of the guard while the first copy runs: a second start must still not run a copy of its
// own over the same pages. With no channel left to ask, it says so and ends.
TEST_F(ProgramTest, WithEveryFileOfTheGuardDeletedASecondStartSaysItRunsAndTouchesNoPage) {
    Start();
    EnterColouringScreen();
    ClickPage(FillablePoint());
    Command(IDM_DNARR);  // page 1 saved with its fill
    int removed = 0;
    for (const auto& entry : fs::directory_iterator(runtimeDir)) removed += fs::remove(entry.path()) ? 1 : 0;
    ASSERT_GE(removed, 1);
    std::vector<std::vector<char>> pages;
    for (int i = 0; i < 26; ++i) pages.push_back(Bytes(PageFile(i)));
    const std::string errors = runtimeDir + "/../second-start-errors-" + std::to_string(getpid());

    const pid_t child = SpawnSecondStart(errors);
    ASSERT_GT(child, 0);
    EXPECT_EQ(AwaitExit(child, [&] { program->Advance(60); }), 0) << "a second copy ran";
    const std::vector<char> said = Bytes(errors);
    fs::remove(errors);
    EXPECT_NE(std::string(said.begin(), said.end()).find("Pintaloo is already running"), std::string::npos);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(Bytes(PageFile(i)), pages[i]) << "page index " << i;
    ASSERT_TRUE(program->WaitIdle());
    EXPECT_FALSE(program->Finished());
}

}  // namespace
}  // namespace app_test
