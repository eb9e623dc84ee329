// The end of the session (SIGHUP, SIGINT, SIGTERM: the terminal closed, a logout, a shutdown) keeps
// the child's colouring and ends the program with exit code 0 at once, without the ending screen,
// from wherever the program is.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/app_globals.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "platform/clock/session_end.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "screen/dialogs.h"
#include "tests/app/program_fixture.h"

extern char** environ;

namespace app_test {
namespace {

enum class Place { Intro, ColouringScreen, AboutScreen, PrintDialog, EndingScreen, DuringAFill };

struct SessionEndCase {
    const char* name;
    int signal;
    Place place;
};

void PrintTo(const SessionEndCase& c, std::ostream* os) { *os << c.name; }

// Raises the signal from inside the program at the third frame of the fill.
struct SignalAtFrame {
    int signal = 0;
    int frames = 0;
    std::uint64_t raisedAtUs = 0;
    platform::headless::HeadlessHost* host = nullptr;
};

void RaiseAtThirdFrame(void* context, int, int) {
    auto* s = static_cast<SignalAtFrame*>(context);
    if (++s->frames != 3) return;
    s->raisedAtUs = s->host->Now();
    raise(s->signal);
}

class SessionEnd : public ProgramTest, public ::testing::WithParamInterface<SessionEndCase> {};

TEST_P(SessionEnd, SavesThePageAndEndsWithZeroWithoutTheEndingScreen) {
    const SessionEndCase& c = GetParam();
    platform::core::InstallSessionEndSignals();
    Start();
    std::vector<char> pristine = Bytes(PageFile(0));
    ASSERT_FALSE(pristine.empty());
    SignalAtFrame atFrame{c.signal, 0, 0, &program->Host()};
    if (c.place != Place::Intro) {
        EnterColouringScreen();
        ClickPage(FillablePoint());
    }
    switch (c.place) {
    case Place::Intro:
    case Place::ColouringScreen:
        break;
    case Place::AboutScreen:
        Command(IDM_INFO);
        ASSERT_FALSE(IsWindowEnabled(MainWindow)) << "the About screen is up";
        break;
    case Place::PrintDialog:
        Command(IDM_PRINT);
        ASSERT_FALSE(IsWindowEnabled(MainWindow)) << "the print dialog is up";
        break;
    case Place::EndingScreen:
        program->RequestClose();
        Settle();
        ASSERT_EQ(InputLocked, 1) << "the ending screen is up";
        break;
    case Place::DuringAFill: {
        // A page of one open area: a fill of about three seconds.
        LoadPages& pages = LoadPages::Instance();
        for (int y = 0; y < pages.Height(); ++y)
            for (int x = 0; x < pages.Width(); ++x) pages.Pixel(x, y) = kUnfilledIndex;
        FloodOptions options;
        options.frameObserver = RaiseAtThirdFrame;
        options.observerContext = &atFrame;
        pages.SetFloodOptions(options);
        program->Click(90 + 10, 90 + 10);
        break;
    }
    }
    const std::uint64_t startUs = program->Host().Now();
    if (c.place != Place::DuringAFill) raise(c.signal);

    ASSERT_TRUE(program->Join(5000)) << "the program did not end";
    EXPECT_EQ(program->ExitCode(), 0);
    EXPECT_FALSE(program->Host().FullScreen()) << "the display is given back";
    if (c.place != Place::EndingScreen) {
        EXPECT_EQ(InputLocked, 0) << "the ending screen was shown";
    }
    if (c.place == Place::Intro) {
        EXPECT_EQ(Bytes(PageFile(0)), pristine) << "no page was open";
        return;
    }
    EXPECT_NE(Bytes(PageFile(0)), pristine) << "the colouring reached the page file";
    if (c.place == Place::DuringAFill) {
        ASSERT_EQ(atFrame.frames >= 3, true) << "the fill never reached its third frame";
        // The program's own clock: the rest of a three-second fill must not be waited for.
        EXPECT_LT(program->Host().Now() - atFrame.raisedAtUs, 1'000'000u);
        LoadPages check;
        // The whole fill reached the file, not the part of it drawn when the signal came.
        ASSERT_EQ(check.LoadCOL(PageFile(0).c_str()), 1);
        for (int y = 0; y < check.Height(); y += 37)
            for (int x = 0; x < check.Width(); x += 41) ASSERT_EQ(check.Pixel(x, y), ColourIndex) << x << "," << y;
    } else {
        EXPECT_LT(program->Host().Now() - startUs, 1'000'000u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , SessionEnd,
    ::testing::Values(SessionEndCase{"HangUpOnTheColouringScreen", SIGHUP, Place::ColouringScreen},
                      SessionEndCase{"InterruptOnTheColouringScreen", SIGINT, Place::ColouringScreen},
                      SessionEndCase{"TerminateOnTheColouringScreen", SIGTERM, Place::ColouringScreen},
                      SessionEndCase{"TerminateOnTheIntro", SIGTERM, Place::Intro},
                      SessionEndCase{"HangUpBehindTheAboutScreen", SIGHUP, Place::AboutScreen},
                      SessionEndCase{"TerminateBehindThePrintDialog", SIGTERM, Place::PrintDialog},
                      SessionEndCase{"TerminateDuringTheEndingScreen", SIGTERM, Place::EndingScreen},
                      SessionEndCase{"HangUpDuringAFill", SIGHUP, Place::DuringAFill}),
    [](const auto& info) { return std::string(info.param.name); });

// The program as its own process: the signal ends it with 0, and nothing of the single-instance
// marker is left behind (its socket was once left because the marker's state was destroyed before the
// guard that closes it).
TEST(SessionEndProcess, ASignalEndsTheProgramWithZeroAndLeavesNoSocket) {
    const std::string runtimeDir = ProgramHarness::MakeTempDir();
    const std::string workDir = ProgramHarness::MakeTempDir();
    fs::copy(fs::path(PINTALOO_DATA_DIR), workDir, fs::copy_options::recursive);
    ASSERT_EQ(setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1), 0);
    const std::string path = PINTALOO_HEADLESS_PROGRAM;
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    auto socketThere = [&] {
        for (const auto& entry : fs::directory_iterator(runtimeDir))
            if (entry.path().extension() == ".sock") return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!socketThere() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(socketThere()) << "the program did not start";
    // The window exists once the shared value names it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    ASSERT_EQ(kill(child, SIGTERM), 0);
    const auto sent = std::chrono::steady_clock::now();
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() - sent < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto took = std::chrono::steady_clock::now() - sent;
    if (done == 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    ASSERT_EQ(done, child) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_FALSE(socketThere()) << "the single-instance socket was left behind";
    std::error_code ignored;
    fs::remove_all(runtimeDir, ignored);
    fs::remove_all(workDir, ignored);
}

}  // namespace
}  // namespace app_test
