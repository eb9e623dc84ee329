// A second start of the program finds the first, brings its window forward and ends with 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/app.h"
#include "app/app_globals.h"
#include "platform/core/host.h"
#include "platform/instance.h"
#include "tests/app/program_fixture.h"

extern char** environ;

namespace app_test {
namespace {

// Starts the bare program as another process; it shares the test's environment and so the
// single-instance folder.
pid_t SpawnSecondStart() {
    const char* path = PINTALOO_HEADLESS_PROGRAM;
    char* argv[] = {const_cast<char*>(path), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, path, nullptr, nullptr, argv, environ) != 0) return -1;
    return pid;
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

}  // namespace
}  // namespace app_test
