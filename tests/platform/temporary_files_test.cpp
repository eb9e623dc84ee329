// The temporary files a save writes before its rename: always new, the owner's alone, and known
// again by their name when a cut-short run left them.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Sets an entry's last write back by `seconds`, the link itself when it is one.
void Age(const fs::path& path, int seconds) {
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Exercises the creation, recognition and clearing of temporary files in a real folder. Each test
// gets a fresh folder from SetUp, and TearDown deletes it with whatever the test left inside.
// Creation returns an open handle and reports the chosen path through a string, recognition looks
// at a name alone, and clearing also takes into account what kind of entry bears that name.
class TemporaryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/pintaloo-temporary-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(TemporaryFiles, AreNewFilesOfTheirOwnBesideThePageAndTheOwnersAlone) {
    const std::string page = (folder / "p0001.q20").string();
    std::set<std::string> names;
    // The files stay on disk between rounds, so each new name must avoid those already made for
    // the same page.
    for (int i = 0; i < 20; ++i) {
        std::string temporary;
        const HFILE file = platform::CreateTemporaryBeside(page.c_str(), temporary);
        ASSERT_NE(file, HFILE_ERROR);
        EXPECT_EQ(_lwrite(file, "x", 1), 1u);
        EXPECT_EQ(_lclose(file), 0);
        EXPECT_EQ(fs::path(temporary).parent_path(), folder);
        EXPECT_TRUE(platform::IsOurTemporaryName(fs::path(temporary).filename().string())) << temporary;
        struct stat info {};
        // lstat does not follow links, so a symbolic link here would fail the regular file check.
        ASSERT_EQ(lstat(temporary.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        // The mask drops the file type bits; 0600 is read and write for the owner and nothing for
        // others.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        // A set drops duplicates, so a repeated name would leave fewer than 20.
        names.insert(temporary);
    }
    EXPECT_EQ(names.size(), 20u) << "every temporary file has a name of its own";
    // Backslashes are folder separators, as for every file call.
    std::string temporary;
    const HFILE file = platform::CreateTemporaryBeside((folder.string() + "\\p0002.q20").c_str(), temporary);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    EXPECT_EQ(fs::path(temporary).parent_path(), folder);
}

TEST_F(TemporaryFiles, AMissingFolderIsAMissingPath) {
    std::string temporary;
    // The folder is not created on demand: the call fails, sets the last error and leaves the name
    // empty.
    EXPECT_EQ(platform::CreateTemporaryBeside((folder / "missing" / "p0001.q20").c_str(), temporary), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(temporary.empty());
}

TEST_F(TemporaryFiles, OnlyOurNamesAreCleared) {
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".p0001.q20.new-Ab12Cd", true},   // a save's, now
        {"p0001.q20.tmp", true},           // an older save's
        {"p0001.q20.seeding", true},       // an older launcher's
        {"zirko20.mid.seeding", true},
        {".p0001.q20.new-Ab12C", false},   // one short
        {".p0001.q20.new-Ab12Cd7", false}, // one over
        {".p0001.q20.new-Ab-2Cd", false},  // not a name we make
        {"p0001.q20.new-Ab12Cd", false},   // not hidden
        {"p0001.q20", false},
        {"notes.tmp", false},
        {".hidden", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::IsOurTemporaryName(c.name), c.ours);
        std::ofstream(folder / c.name) << "x";
        Age(folder / c.name, 120);
    }
    const fs::path victim = folder.parent_path() / (folder.filename().string() + "-victim");
    std::ofstream(victim) << "keep";
    fs::create_symlink(victim, folder / ".p0002.q20.new-Zz99Yy");
    Age(folder / ".p0002.q20.new-Zz99Yy", 120);
    fs::create_directory(folder / ".p0003.q20.new-Folder");
    Age(folder / ".p0003.q20.new-Folder", 120);

    platform::RemoveStaleTemporaries(folder.c_str());
    for (const auto& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.ours) << c.name;
    EXPECT_FALSE(fs::is_symlink(folder / ".p0002.q20.new-Zz99Yy")) << "the planted link is removed";
    EXPECT_TRUE(fs::exists(victim)) << "and not followed";
    EXPECT_TRUE(fs::is_directory(folder / ".p0003.q20.new-Folder")) << "a folder is not ours";
    fs::remove(victim);
}

// A save on a slow card, or a seeding step, may still be writing a temporary: only those left for
// more than a minute are a cut-short run's.
TEST_F(TemporaryFiles, OnlyThoseOlderThanAMinuteAreCleared) {
    const struct {
        const char* name;
        int age;
        bool removed;
    } cases[] = {
        {".p0001.q20.new-Aaaaaa", 0, false},
        {".p0002.q20.new-Bbbbbb", 50, false},
        {".p0003.q20.new-Cccccc", 70, true},
        {".p0004.q20.new-Dddddd", 3600, true},
        {"p0005.q20.seeding", 5, false},
        {"p0006.q20.seeding", 3600, true},
    };
    for (const auto& c : cases) {
        std::ofstream(folder / c.name) << "x";
        Age(folder / c.name, c.age);
    }
    platform::RemoveStaleTemporaries(folder.c_str());
    for (const auto& c : cases) EXPECT_EQ(fs::exists(folder / c.name), !c.removed) << c.name << ", " << c.age << " s old";
}

}  // namespace
