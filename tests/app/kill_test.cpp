// The program killed outright (SIGKILL: a power cut, a crash elsewhere, a parent's kill -9) while it
// fills, clears, moves between pages and saves: afterwards every page file is whole and is one of the
// pages the program wrote or started from, never a mixture of two.
//
// Each kill runs the same script in a fresh copy of the pages, in a child process killed after a
// random time. The pages the script may leave come from one run of it that is not killed, which
// keeps every version of every page file it sees. PINTALOO_KILLS sets the number of kills (1000 by
// default, 500 in a sanitized build), PINTALOO_KILL_SEED the seed of their times (printed, and named
// by a failure).
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "screen/button_layout.h"
#include "tests/app/page_model.h"
#include "tests/app/program_fixture.h"
#include "tests/app/run_settings.h"

namespace app_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kScriptSteps = 24;
// Kills under way at once: a program start is most of each one's time.
int Slots() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency() / 2, 2u, 6u)); }

// Clicks and waits, as a child waits for a fill to end: input given during one is dropped.
void ClickAndWait(ProgramHarness& program, int x, int y) {
    program.Click(x, y);
    if (!program.WaitIdle()) std::_Exit(2);
}

void ClickMiddle(ProgramHarness& program, const ControlRecord& button) {
    ClickAndWait(program, button.x + button.width / 2, button.y + button.height / 2);
}

// The script a killed child runs: a new colour, a click on the page, now and then a Clear, and a
// page move, over and over; then Quit. The same every time, so a killed run can only leave pages
// that the whole run also writes. With `keep`, every new version of a page file is copied there.
[[noreturn]] void RunScript(const fs::path& workDir, const std::string& runtimeDir, int ready, const fs::path& keep) {
    ProgramOptions options;
    options.resources = pintaloo_resources;
    options.resourceCount = pintaloo_resource_count;
    options.workDir = workDir.string();
    options.runtimeDir = runtimeDir;
    ProgramHarness program(options);
    program.Start();
    program.WaitIdle();
    program.Key(VK_RETURN, '\r');
    if (!program.WaitIdle() || ScreenState != MainScreen) std::_Exit(2);

    std::map<int, ino_t> seen;  // each save renames a new file into place
    int kept = 0;
    Clock::duration keeping{};  // not part of the script's own time
    const auto keepNewVersions = [&] {
        if (keep.empty()) return;
        const auto start = Clock::now();
        struct Timer {
            Clock::time_point start;
            Clock::duration& total;
            ~Timer() { total += Clock::now() - start; }
        } timer{start, keeping};
        for (int index = 0; index < kPageCount; ++index) {
            struct stat st {};
            if (stat(PageFilePath(workDir, index).c_str(), &st) != 0 || seen[index] == st.st_ino) continue;
            seen[index] = st.st_ino;
            fs::copy_file(PageFilePath(workDir, index), keep / (std::to_string(index) + "." + std::to_string(kept++)));
        }
    };
    keepNewVersions();
    const auto started = Clock::now();
    if (ready >= 0 && write(ready, "r", 1) != 1) std::_Exit(2);
    for (int step = 0; step < kScriptSteps; ++step) {
        if (step % 6 == 0) {
            ClickMiddle(program, ShadeButtons[(step * 5) % ShadeButtonCount]);
            ClickAndWait(program, 90 + 60 + (step * 97) % 720, 90 + 40 + (step * 61) % 500);
        }
        if (step == 12) ClickMiddle(program, CommandButtons[3]);  // Clear, on the page just filled
        ClickMiddle(program, CommandButtons[step % 7 == 6 ? 5 : 6]);  // mostly Down, now and then Up
        keepNewVersions();
    }
    program.Key('Q', 'q');
    program.WaitIdle();
    program.Key(VK_RETURN, '\r');
    if (!program.Join()) std::_Exit(3);
    keepNewVersions();
    const std::int64_t micros =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started - keeping).count();
    if (ready >= 0 && write(ready, &micros, sizeof micros) != sizeof micros) std::_Exit(2);
    std::_Exit(0);
}

struct Child {
    pid_t pid = -1;
    int pipe = -1;
};

Child Spawn(const fs::path& workDir, const std::string& runtimeDir, const fs::path& keep) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        RunScript(workDir, runtimeDir, ends[1], keep);
    }
    close(ends[1]);
    return {pid, ends[0]};
}

// Waits for the child; true when it ended with 0.
bool Reap(Child& child) {
    int status = 0;
    const bool ok = waitpid(child.pid, &status, 0) == child.pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    close(child.pipe);
    child = {};
    return ok;
}

void FreshPages(const fs::path& workDir) {
    std::error_code ignored;
    fs::remove_all(workDir, ignored);
    fs::create_directories(workDir);
    fs::copy(fs::path(PINTALOO_DATA_DIR), workDir, fs::copy_options::recursive);
    fs::create_directory(workDir / "run");
    fs::permissions(workDir / "run", fs::perms::owner_all, fs::perm_options::replace);
}

using Versions = std::vector<std::vector<std::vector<char>>>;  // by page index

class Kills : public ProgramTest {
protected:
    // The script once, not killed: every version of every page it may leave, and how long it runs.
    Versions Reference(std::int64_t* micros) {
        const fs::path folder = fs::path(workDir) / "reference";
        const fs::path keep = fs::path(workDir) / "versions";
        FreshPages(folder);
        fs::create_directories(keep);
        Versions versions(kPageCount);
        for (int index = 0; index < kPageCount; ++index) versions[index].push_back(ReadFileBytes(PageFilePath(folder, index)));
        Child child = Spawn(folder, runtimeDir, keep);
        char ready = 0;
        EXPECT_EQ(read(child.pipe, &ready, 1), 1);
        EXPECT_EQ(read(child.pipe, micros, sizeof *micros), static_cast<ssize_t>(sizeof *micros));
        EXPECT_TRUE(Reap(child)) << "the script did not run to its end";
        for (const auto& entry : fs::directory_iterator(keep)) {
            const std::string name = entry.path().filename().string();
            const int index = std::stoi(name.substr(0, name.find('.')));
            versions[index].push_back(ReadFileBytes(entry.path()));
            EXPECT_EQ(LoadPages::Instance().LoadCOL(entry.path().c_str()), 1) << "a version the script wrote: " << name;
        }
        return versions;
    }
};

TEST_F(Kills, EveryPageFileIsAWholeOldOrNewPageAfterAKillAtAnyMoment) {
    std::int64_t scriptMicros = 0;
    const Versions versions = Reference(&scriptMicros);
    ASSERT_GT(scriptMicros, 0);
    std::size_t written = 0;
    for (const auto& page : versions) written += page.size() - 1;
    ASSERT_GE(written, static_cast<std::size_t>(kScriptSteps)) << "the script saves a page at every move";

    const std::uint64_t kills = SettingOr("PINTALOO_KILLS", kSanitizedBuild ? 500 : 1000);
    const std::uint64_t seed = SeedFrom("PINTALOO_KILL_SEED");
    std::printf("kills: %llu within %lld us of the script, PINTALOO_KILL_SEED=%llu\n",
                static_cast<unsigned long long>(kills), static_cast<long long>(scriptMicros),
                static_cast<unsigned long long>(seed));
    SCOPED_TRACE("repeat with PINTALOO_KILL_SEED=" + std::to_string(seed));
    std::mt19937_64 random(seed);

    struct Slot {
        Child child;
        fs::path folder;
        std::uint64_t number = 0;
        std::int64_t delay = -1;       // microseconds from the script's start; -1 until it started
        Clock::time_point killAt{};
    };
    std::vector<Slot> slots(Slots());
    for (std::size_t s = 0; s < slots.size(); ++s) slots[s].folder = fs::path(workDir) / ("kill" + std::to_string(s));
    std::uint64_t started = 0, checked = 0, endedFirst = 0;

    const auto check = [&](Slot& slot) {
        for (int index = 0; index < kPageCount; ++index) {
            const fs::path path = PageFilePath(slot.folder, index);
            ASSERT_TRUE(fs::exists(path)) << "kill " << slot.number << " after " << slot.delay << " us: " << path
                                          << " is gone";
            const std::vector<char> bytes = ReadFileBytes(path);
            bool known = false;
            for (const auto& version : versions[index]) known = known || version == bytes;
            ASSERT_TRUE(known) << "kill " << slot.number << " after " << slot.delay << " us: " << path << " ("
                               << bytes.size() << " bytes) is none of the " << versions[index].size()
                               << " versions the script writes";
        }
        ++checked;
    };

    while (checked < kills) {
        for (Slot& slot : slots) {
            if (slot.child.pid > 0 || started >= kills) continue;
            FreshPages(slot.folder);
            slot.number = started++;
            slot.delay = -1;
            // Each its own single-instance marker, or the others would find the first one running.
            slot.child = Spawn(slot.folder, (slot.folder / "run").string(), {});
            ASSERT_GT(slot.child.pid, 0);
        }
        std::vector<pollfd> waits;
        int timeoutMs = 1000;
        const auto now = Clock::now();
        for (Slot& slot : slots) {
            if (slot.child.pid <= 0) continue;
            if (slot.delay < 0) {
                waits.push_back({slot.child.pipe, POLLIN, 0});
            } else {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(slot.killAt - now).count();
                timeoutMs = std::min<int>(timeoutMs, std::max<int>(0, static_cast<int>(left)));
            }
        }
        poll(waits.data(), waits.size(), timeoutMs);
        for (Slot& slot : slots) {
            if (slot.child.pid <= 0) continue;
            if (slot.delay < 0) {
                pollfd p{slot.child.pipe, POLLIN, 0};
                if (poll(&p, 1, 0) != 1) continue;
                char ready = 0;
                if (read(slot.child.pipe, &ready, 1) != 1) {
                    // Ended before the colouring screen: a fault of its own.
                    ASSERT_TRUE(Reap(slot.child)) << "kill " << slot.number << ": the program failed to start";
                    continue;
                }
                slot.delay = std::uniform_int_distribution<std::int64_t>(0, scriptMicros)(random);
                slot.killAt = Clock::now() + std::chrono::microseconds(slot.delay);
                continue;
            }
            if (Clock::now() < slot.killAt) continue;
            kill(slot.child.pid, SIGKILL);
            int status = 0;
            waitpid(slot.child.pid, &status, 0);
            if (WIFEXITED(status)) {
                // It ran to its end before the kill came; that end must be a clean one.
                ASSERT_EQ(WEXITSTATUS(status), 0) << "kill " << slot.number << ": the script failed";
                ++endedFirst;
            }
            close(slot.child.pipe);
            slot.child = {};
            check(slot);
            if (HasFatalFailure()) {
                for (Slot& other : slots)
                    if (other.child.pid > 0) {
                        kill(other.child.pid, SIGKILL);
                        Reap(other.child);
                    }
                return;
            }
        }
    }
    std::printf("kills: %llu checked, %llu of them after the script had ended\n",
                static_cast<unsigned long long>(checked), static_cast<unsigned long long>(endedFirst));

    // A folder a kill left behind, leftovers and all, still makes a whole run.
    Child again = Spawn(slots[0].folder, (slots[0].folder / "run").string(), {});
    char ready = 0;
    std::int64_t micros = 0;
    EXPECT_EQ(read(again.pipe, &ready, 1), 1);
    EXPECT_EQ(read(again.pipe, &micros, sizeof micros), static_cast<ssize_t>(sizeof micros));
    EXPECT_TRUE(Reap(again)) << "the script failed in a folder a kill left";
}

}  // namespace
}  // namespace app_test
