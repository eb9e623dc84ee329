// An hour of a child's use on a virtual clock, with the song playing: fills in changing colours, page
// moves, clears, the About screen and other applications taking the focus. Whatever the program holds
// (resident memory, drawing objects, kernel handles, memory blocks, MIDI outputs, windows, timers,
// file descriptors) must level off once the pages' undo histories are full and stay there. PINTALOO_SOAK_MINUTES sets the length (60 by default).
#include <gtest/gtest.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/core/kernel_handles.h"
#include "platform/core/memory_blocks.h"
#include "platform/midi/midi_handles.h"
#include "platform/window/window_tree.h"
#include "platform/null/recording_midi.h"
#include "platform/null/virtual_timer.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

extern char** environ;

namespace app_test {
namespace {

// The sanitizers' quarantine keeps freed memory resident, so there only the handles are watched, over
// a shorter run.
#ifdef SOAK_UNDER_ASAN
constexpr bool kWatchMemory = false;
constexpr int kDefaultMinutes = 5;
constexpr int kWarmUpMinutes = 1;
#else
constexpr bool kWatchMemory = true;
constexpr int kDefaultMinutes = 60;
// Each page keeps its last changes for undo, up to a bound: the history of the pages this run visits
// is full after about an hour of their fills, and only then does memory that stays flat mean no leak.
constexpr int kWarmUpMinutes = 70;
#endif

// The allocator settles over the first simulated minutes (some 50 kB here); a leak of a few hundred
// bytes a fill or a few dozen a second is more than this within the hour.
constexpr long kResidentSlackKb = 128;

struct Usage {
    long totalKb = -1;
    long residentKb = -1;  // the process's own pages
    long heapKb = 0;  // in use by malloc, large blocks included
    int fds = 0;
    std::size_t gdiObjects = 0;
    std::size_t kernelHandles = 0;
    std::size_t memoryBlocks = 0;
    std::size_t midiOutputs = 0;
    std::size_t windows = 0;
    std::size_t windowTimers = 0;
    std::size_t musicTimers = 0;
};

// Resident memory in all, and of the process's own (anonymous) pages: code and files mapped from disk
// come in as new paths first run and are no growth.
void ReadResident(Usage& u) {
    long pages = 0, resident = 0, shared = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return;
    if (std::fscanf(statm, "%ld %ld %ld", &pages, &resident, &shared) == 3) {
        const long pageKb = sysconf(_SC_PAGESIZE) / 1024;
        u.totalKb = resident * pageKb;
        u.residentKb = (resident - shared) * pageKb;
    }
    std::fclose(statm);
}

int OpenFds() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count - 1;  // the iterator's own
}

std::string Describe(const Usage& u) {
    char text[320];
    std::snprintf(text, sizeof(text), "%ld kB resident, %ld kB of it own pages (%ld kB heap), %d fds, %zu drawing objects, %zu kernel handles, %zu memory blocks, %zu MIDI outputs, %zu windows, %zu+%zu timers",
                  u.totalKb, u.residentKb, u.heapKb, u.fds, u.gdiObjects, u.kernelHandles, u.memoryBlocks, u.midiOutputs, u.windows, u.windowTimers, u.musicTimers);
    return text;
}

// Resident memory is the whole process's: the soak runs in a process of its own (this program again,
// with only this test), so the pages that tests before it in the same process touched and freed do
// not come back into its figures. True when this is that process.
constexpr const char* kAloneVariable = "PINTALOO_SOAK_ALONE";
bool RunsAlone() { return std::getenv(kAloneVariable) != nullptr; }

// Runs the soak in its own process, started in `folder` (an earlier test may have left this process
// in a folder since removed), and returns its exit code (-1 when it could not be run).
int RunAlone(const std::string& folder) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.push_back(std::string(kAloneVariable) + "=1");
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, const_cast<char*>(filter.c_str()), nullptr};
    std::fflush(stdout);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int SoakMinutes() {
    const char* text = std::getenv("PINTALOO_SOAK_MINUTES");
    const int minutes = text ? std::atoi(text) : kDefaultMinutes;
    return minutes >= 2 ? minutes : 2;
}

class Soak : public ProgramTest {
protected:
    // Declared before the program runs and outliving it: the program's music timer and MIDI device.
    platform::headless::VirtualTimer timer{kTimerPeriodMs};
    platform::headless::RecordingMidi midi;
    static constexpr UINT kTimerPeriodMs = 1;

    // Read while the program waits for input on the colouring screen, so every sample sees the same state.
    Usage Measure() {
        Usage u;
        ReadResident(u);
        const struct mallinfo2 heap = mallinfo2();
        u.heapKb = static_cast<long>((heap.uordblks + heap.hblkhd) / 1024);
        u.fds = OpenFds();
        u.gdiObjects = platform::core::LiveGdiObjectCount();
        u.kernelHandles = platform::core::LiveKernelObjectCount();
        u.memoryBlocks = platform::core::LiveMemoryBlockCount();
        u.midiOutputs = platform::midi::LiveMidiOutCount();
        u.windows = platform::core::Windows().windows.size();
        u.windowTimers = platform::core::Windows().timers.size();
        u.musicTimers = timer.ActiveTimers();
        return u;
    }

    // One simulated second: the song's timer and the program's clock move on together. Returns the
    // MIDI messages the song sent. The host's records of MIDI and sounds are forgotten at once so that
    // only the program's own memory is measured.
    std::size_t Second() {
        timer.Step(1000 / kTimerPeriodMs);
        program->Advance(1000);
        Settle();
        const std::size_t sent = midi.Messages().size();
        midi.Clear();
        ForgetSounds();
        return sent;
    }

    void Press(const ControlRecord& button) {
        program->Click(button.x + button.width / 2, button.y + button.height / 2);
        Settle();
    }
    void PressCommand(int id) {
        for (const ControlRecord& button : CommandButtons)
            if (button.id == id) return Press(button);
        ADD_FAILURE() << "no command button " << id;
    }
};

TEST_F(Soak, AnHourOfUseWithMusicHoldsNothingMore) {
    if (!RunsAlone()) {
        EXPECT_EQ(RunAlone(workDir), 0) << "the soak failed in its own process (its output is above)";
        return;
    }
    const int minutes = SoakMinutes();
    // Large blocks straight from the system and back on free, with no threshold that moves as the
    // allocator learns: then resident memory follows what is live and not what the heap once held.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
    Start();
    EnterColouringScreen();
    ASSERT_EQ(timer.ActiveTimers(), 1u) << "the song plays";
    const Usage started = Measure();

    Usage first;
    std::vector<Usage> samples;
    samples.reserve(minutes + 1);  // the test's own memory stays put too
    int fills = 0, moves = 0, clears = 0, abouts = 0, switches = 0;
    const int warmUp = kWarmUpMinutes * 60;
    for (int second = 0; second < warmUp + minutes * 60; ++second) {
        if (second % 60 == 0) {
            const Usage now = Measure();
            if (second == warmUp) first = now;
            if (second >= warmUp) samples.push_back(now);
        }
        if (second % 5 == 1) {  // a new shade, then a fill with it
            Press(ShadeButtons[(fills * 5) % ShadeButtonCount]);
            ClickPage(FillablePoint());
            ++fills;
        }
        if (second % 30 == 17) {
            PressCommand((moves / 3) % 2 ? IDM_UPARR : IDM_DNARR);
            ++moves;
        }
        if (second % 97 == 53) {
            PressCommand(IDM_CLEAR);
            ++clears;
        }
        if (second % 120 == 41) {
            PressCommand(IDM_INFO);
            ASSERT_FALSE(IsWindowEnabled(MainWindow)) << "the About screen is up";
            Second();
            program->Key(VK_ESCAPE);
            Settle();
            ASSERT_TRUE(IsWindowEnabled(MainWindow)) << "the About screen went";
            ++abouts;
        }
        if (second % 180 == 23) {  // another application for ten seconds: silence, then the song again
            program->SetActive(false);
            Settle();
            std::size_t sentWhileAway = 0;
            for (int away = 0; away < 10; ++away) sentWhileAway += Second();
            EXPECT_EQ(sentWhileAway, 0u) << "music while another application was active";
            program->SetActive(true);
            Settle();
            ++switches;
        }
        ASSERT_GT(Second(), 0u) << "the song is silent at simulated second " << second;
        ASSERT_EQ(ScreenState, MainScreen);
    }
    samples.push_back(Measure());

    std::printf("soak: %d simulated minutes: %d fills, %d page moves, %d clears, %d About, %d focus changes\n",
                minutes, fills, moves, clears, abouts, switches);
    std::printf("soak: after start:            %s\n", Describe(started).c_str());
    std::printf("soak: after the warm-up:      %s\n", Describe(first).c_str());
    std::printf("soak: at the end:             %s\n", Describe(samples.back()).c_str());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Usage& u = samples[i];
        if (std::getenv("PINTALOO_SOAK_VERBOSE")) std::printf("minute %zu: %s\n", i + 1, Describe(u).c_str());
        SCOPED_TRACE("minute " + std::to_string(i + 1) + ": " + Describe(u));
        if (kWatchMemory) {
            EXPECT_LE(u.residentKb, first.residentKb + kResidentSlackKb);
        }
        EXPECT_EQ(u.fds, first.fds);
        EXPECT_EQ(u.gdiObjects, first.gdiObjects);
        EXPECT_EQ(u.kernelHandles, first.kernelHandles);
        EXPECT_EQ(u.memoryBlocks, first.memoryBlocks);
        EXPECT_EQ(u.midiOutputs, first.midiOutputs);
        EXPECT_EQ(u.windows, first.windows);
        EXPECT_EQ(u.windowTimers, first.windowTimers);
        EXPECT_EQ(u.musicTimers, 1u);
    }
    ShutDown();
    EXPECT_EQ(program->ExitCode(), 0);
}

}  // namespace
}  // namespace app_test
