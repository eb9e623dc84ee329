// Two real processes: the second finds the first, restores, raises and enables its window, and ends.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>
#include <thread>

extern char** environ;

namespace {

// The test's folder goes when the test ends, passed or failed.
struct RemovedAtEnd {
    std::string path;
    ~RemovedAtEnd() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

struct Child {
    pid_t pid = -1;
    FILE* out = nullptr;
};

// In folder, its working folder: copies in one working folder are one instance whatever their marker
// says, and the tests run side by side.
Child Spawn(const std::string& folder, std::vector<const char*> argv = {INSTANCE_PROBE}) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    argv.push_back(nullptr);
    Child c;
    if (posix_spawnp(&c.pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), environ) != 0)
        c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    c.out = fdopen(fds[0], "r");
    return c;
}

std::string Line(FILE* f) {
    char buf[64] = {};
    if (!f || !std::fgets(buf, sizeof(buf), f)) return "";
    std::string s(buf);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

int Wait(pid_t pid, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -2;
}

}  // namespace

TEST(SingleInstance, SecondProcessBringsTheFirstForwardAndEnds) {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/pintaloo-instance-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const RemovedAtEnd removed{folder};
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);

    Child first = Spawn(folder);
    ASSERT_GT(first.pid, 0);
    ASSERT_EQ(Line(first.out), "first");

    Child second = Spawn(folder);
    ASSERT_GT(second.pid, 0);
    EXPECT_EQ(Line(second.out), "second");
    EXPECT_EQ(Wait(second.pid, 10), 0);

    EXPECT_EQ(Line(first.out), "raised");
    EXPECT_EQ(Wait(first.pid, 10), 0);

    // With the first gone, the next start is a first instance again.
    Child third = Spawn(folder);
    ASSERT_GT(third.pid, 0);
    EXPECT_EQ(Line(third.out), "first");
    kill(third.pid, SIGTERM);
    Wait(third.pid, 5);
}

// With neither HOME nor XDG_RUNTIME_DIR (and nobody's own home not there), the marker lives under
// /tmp, where another account can make the usual folders first, open to all. With one taken, the
// copies use a further folder of their own user and the second finds the first through it; with
// every one taken there is no marker nor channel, and the lock on the working folder alone keeps the
// second copy from running beside the first.
struct FallbackCase {
    const char* name;
    int taken;             // /tmp/pintaloo-65534 and then .1, .2, ...
    const char* second;    // what the second copy says: "second", or "" when it cannot raise the first
};

class FallbackFolders : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(FallbackFolders, AnotherAccountsAreNeverUsedAndTwoCopiesNeverRunAtOnce) {
    const FallbackCase& c = GetParam();
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as two accounts";
    if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv";
    std::vector<std::string> planted;
    for (int other = 0; other <= 8; ++other)
        planted.push_back("/tmp/pintaloo-65534" + (other == 0 ? std::string() : "." + std::to_string(other)));
    struct stat info {};
    for (const std::string& folder : planted)
        if (lstat(folder.c_str(), &info) == 0) GTEST_SKIP() << folder << " exists already";
    for (int i = 0; i < c.taken; ++i) {
        ASSERT_EQ(mkdir(planted[i].c_str(), 0777), 0);
        ASSERT_EQ(chmod(planted[i].c_str(), 0777), 0);
    }
    // The build may sit where the other account cannot go (root's home): it runs a copy of the probe.
    std::string copies = "/tmp/pintaloo-probe-XXXXXX";
    ASSERT_NE(mkdtemp(copies.data()), nullptr);
    const RemovedAtEnd removedCopies{copies};
    ASSERT_EQ(chmod(copies.c_str(), 0755), 0);
    const std::string probe = copies + "/instance_probe";
    ASSERT_EQ(std::system(("cp " + std::string(INSTANCE_PROBE) + " " + probe).c_str()), 0);
    const std::vector<const char*> asNobody = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                               "env", "-u", "HOME", "-u", "XDG_RUNTIME_DIR", probe.c_str()};
    Child first = Spawn(copies, asNobody);
    ASSERT_GT(first.pid, 0);
    EXPECT_EQ(Line(first.out), "first");
    Child second = Spawn(copies, asNobody);
    ASSERT_GT(second.pid, 0);
    EXPECT_EQ(Line(second.out), c.second) << "both copies ran at once";
    EXPECT_GE(Wait(second.pid, 10), 0) << "the second copy did not end";
    kill(first.pid, SIGTERM);
    Wait(first.pid, 5);
    for (const std::string& folder : planted) rmdir(folder.c_str());
    // Whatever the copies made for themselves under the names not taken.
    for (int i = c.taken; i < 9; ++i) std::filesystem::remove_all(planted[i]);
}

INSTANTIATE_TEST_SUITE_P(, FallbackFolders,
                         ::testing::Values(FallbackCase{"TheUsualOneTaken", 1, "second"},
                                           FallbackCase{"EveryOneTaken", 9, ""}),
                         [](const auto& info) { return std::string(info.param.name); });
