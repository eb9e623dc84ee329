// Seeding the per-user working folder: every missing page and the song, made new and renamed into a
// free place, never over a child's page and never through a planted link; and the installed launcher
// starts the seeding step only when something is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/pintaloo-seed/work_folder.h"

namespace {

namespace fs = std::filesystem;

// Checks the seeding of a working folder, first by calling it directly and then through the
// installed launcher. Each test gets a scratch root with a working folder path that does not exist
// yet, seeds it from the installed data, and compares contents and permissions. Read returns a
// file's bytes, or an empty string when it cannot be opened, so two missing files would compare
// equal.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Uses lstat, so a link reports its own mode and not its target's. A missing path gives 0, which
// matches none of the expected modes.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

class WorkFolderSeeding : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name into this array, so it has to be writable and not a
        // string literal.
        char pattern[] = "/tmp/pintaloo-seed-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        pristine = fs::path(PINTALOO_DATA_DIR);
        // Only the path is set. Neither home nor the folder below it exists, so seeding has to
        // make the parents too.
        work = root / "home" / "pintaloo";
    }
    // remove_all deletes links without following them, so the launcher test's link to the
    // installed data goes and the data stays.
    void TearDown() override { fs::remove_all(root); }
    // Runs the seeding and replaces message with what it reported. The stream must be rewound
    // before it is read.
    int Seed() {
        std::FILE* err = std::tmpfile();
        const int status = SeedWorkFolder(pristine.string(), work.string(), err);
        std::rewind(err);
        message.clear();
        for (int c; (c = std::fgetc(err)) != EOF;) message.push_back(static_cast<char>(c));
        std::fclose(err);
        return status;
    }
    fs::path root, pristine, work;
    std::string message;
};

TEST_F(WorkFolderSeeding, MakesAMissingFolderTheUsersAlone) {
    ASSERT_EQ(Seed(), 0) << message;
    EXPECT_EQ(Mode(work), 0700u);
    EXPECT_EQ(Mode(work / "SaveQZ20"), 0700u);
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(pristine / "SaveQZ20")) {
        const fs::path copy = work / "SaveQZ20" / entry.path().filename();
        // Compared inside EXPECT_TRUE so that a failure prints the path and not the bytes of two
        // pages.
        EXPECT_TRUE(Read(copy) == Read(entry.path())) << copy;
        EXPECT_EQ(Mode(copy), 0600u) << copy;
        ++pages;
    }
    // The exact count also keeps the loop from passing because the source folder was empty.
    EXPECT_EQ(pages, 26);
    EXPECT_TRUE(Read(work / "zirko20.mid") == Read(pristine / "zirko20.mid"));
    EXPECT_TRUE(WorkFolderComplete(pristine.string(), work.string()));
    for (const auto& entry : fs::directory_iterator(work / "SaveQZ20"))
        EXPECT_EQ(entry.path().extension(), ".q20") << "left behind: " << entry.path();
}

TEST_F(WorkFolderSeeding, NeverReplacesAChildsPageNorWritesThroughAPlantedLink) {
    fs::create_directories(work / "SaveQZ20");
    std::ofstream(work / "SaveQZ20" / "p0001.q20") << "the child's colouring";
    const fs::path victim = root / "victim";
    std::ofstream(victim) << "another account's file";
    // The names the older launcher copied through.
    fs::create_symlink(victim, work / "SaveQZ20" / "p0002.q20.seeding");
    fs::create_symlink(victim, work / "zirko20.mid.seeding");
    ASSERT_FALSE(WorkFolderComplete(pristine.string(), work.string()));

    ASSERT_EQ(Seed(), 0) << message;
    EXPECT_EQ(Read(work / "SaveQZ20" / "p0001.q20"), "the child's colouring");
    EXPECT_EQ(Read(victim), "another account's file");
    EXPECT_TRUE(Read(work / "SaveQZ20" / "p0002.q20") == Read(pristine / "SaveQZ20" / "p0002.q20"));
    EXPECT_FALSE(fs::is_symlink(work / "SaveQZ20" / "p0002.q20"));
    EXPECT_TRUE(fs::is_symlink(work / "SaveQZ20" / "p0002.q20.seeding")) << "left for the running copy to clear";
}

// A start while a copy runs (the launcher seeds whenever a page is missing) must not take the
// running copy's save from under it, whatever its age: the temporary it writes, and an old one too,
// are left to that copy.
TEST_F(WorkFolderSeeding, RemovesNoTemporaryAnotherCopyMayBeWriting) {
    ASSERT_EQ(Seed(), 0) << message;
    fs::remove(work / "SaveQZ20" / "p0007.q20");
    const fs::path saving = work / "SaveQZ20" / ".p0001.q20.new-Ab12Cd";
    const fs::path old = work / "SaveQZ20" / ".p0002.q20.new-Ef34Gh";
    std::ofstream(saving) << "a save under way";
    std::ofstream(old) << "a save of an hour ago";
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(1));

    ASSERT_EQ(Seed(), 0) << message;
    EXPECT_TRUE(fs::exists(work / "SaveQZ20" / "p0007.q20"));
    EXPECT_EQ(Read(saving), "a save under way");
    EXPECT_TRUE(fs::exists(old));
}

TEST_F(WorkFolderSeeding, AWorkFolderThatCannotBeMadeIsSaidWithItsPath) {
    fs::create_directories(work.parent_path());
    std::ofstream(work) << "a file where the folder goes";
    EXPECT_EQ(Seed(), 1);
    EXPECT_NE(message.find(work.string() + ": not a folder"), std::string::npos) << message;
}

// The installed layout in a scratch prefix, with a program that only says where it runs.
TEST_F(WorkFolderSeeding, TheLauncherSeedsOnlyWhenSomethingIsMissing) {
    const fs::path prefix = root / "prefix";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "lib" / "pintaloo");
    fs::copy(PINTALOO_LAUNCHER, prefix / "bin" / "pintaloo");
    fs::create_directory_symlink(pristine, prefix / "lib" / "pintaloo" / "data");
    std::ofstream(prefix / "lib" / "pintaloo" / "pintaloo") << "#!/bin/sh\npwd\n";
    // The seeding step, counting its starts before doing its work.
    std::ofstream(prefix / "lib" / "pintaloo" / "pintaloo-seed")
        << "#!/bin/sh\necho seeded >>'" << (root / "seedings").string() << "'\nexec '" << PINTALOO_SEED << "' \"$@\"\n";
    fs::permissions(prefix / "lib" / "pintaloo" / "pintaloo", fs::perms::owner_all);
    fs::permissions(prefix / "lib" / "pintaloo" / "pintaloo-seed", fs::perms::owner_all);
    const std::string run = "cd / && env -u XDG_DATA_HOME HOME='" + (root / "home").string() + "' '" +
                            (prefix / "bin" / "pintaloo").string() + "' >'" + (root / "out").string() + "' 2>&1";
    const fs::path data = root / "home" / ".local" / "share" / "pintaloo";

    ASSERT_EQ(std::system(run.c_str()), 0) << Read(root / "out");
    EXPECT_EQ(Read(root / "out"), data.string() + "\n");
    EXPECT_TRUE(WorkFolderComplete(pristine.string(), data.string()));
    ASSERT_EQ(std::system(run.c_str()), 0) << Read(root / "out");
    EXPECT_EQ(Read(root / "seedings"), "seeded\n") << "nothing was missing the second time";
    fs::remove(data / "SaveQZ20" / "p0013.q20");
    ASSERT_EQ(std::system(run.c_str()), 0) << Read(root / "out");
    EXPECT_EQ(Read(root / "seedings"), "seeded\nseeded\n");
    EXPECT_TRUE(fs::exists(data / "SaveQZ20" / "p0013.q20"));
}

}  // namespace
