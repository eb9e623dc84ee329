// Files and links another account plants in the page folder are never written through: a save makes
// its temporary file new, and what a cut-short save of ours could have left is cleared at the start.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <fstream>

#include "app/app.h"
#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

// Left by a run cut short two minutes ago: a temporary newer than a minute may be a save under way.
void Age(const fs::path& path) {
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 120;
    times[1] = times[0];
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

class PlantedFiles : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        victim = fs::path(runtimeDir) / "victim";
        std::ofstream(victim) << "another account's file";
        chmod(victim.c_str(), 0600);
    }
    fs::path Folder() const { return PageFile(0).parent_path(); }
    std::string Victim() const {
        std::ifstream in(victim);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The entries of the page folder that are not pages.
    std::vector<std::string> Strays() const {
        std::vector<std::string> strays;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (name.size() != 9 || name[0] != 'p' || name.substr(5) != ".q20") strays.push_back(name);
        }
        return strays;
    }
    fs::path victim;
};

TEST_F(PlantedFiles, AreClearedAtTheStartAndNeverWrittenThroughBySaves) {
    // The names an older save and the seeding used, and one of the names a save uses now.
    fs::create_symlink(victim, Folder() / "p0001.q20.tmp");
    fs::create_symlink(victim, Folder() / "p0002.q20.seeding");
    fs::create_symlink(victim, Folder() / ".p0001.q20.new-Ab12Cd");
    std::ofstream(Folder() / ".p0003.q20.new-xY34zW") << "half a page";
    for (const char* name : {"p0001.q20.tmp", "p0002.q20.seeding", ".p0001.q20.new-Ab12Cd", ".p0003.q20.new-xY34zW"})
        Age(Folder() / name);
    // The page histories' folder: a link in its place is not saved through either.
    const fs::path victimFolder = fs::path(runtimeDir) / "victim-folder";
    fs::create_directory(victimFolder);
    fs::create_symlink(victimFolder, Folder() / ".history");
    // Not ours: a name no save makes, and a folder, stay.
    std::ofstream(Folder() / "notes.txt") << "a parent's";
    fs::create_directory(Folder() / ".p0004.q20.new-folder");

    Start();
    EXPECT_EQ(Strays().size(), 3u) << "only the parent's file, the folder and the planted link are left";
    EXPECT_TRUE(fs::exists(Folder() / "notes.txt"));
    EnterColouringScreen();
    ClickPage(FillablePoint());
    // A link planted during the run at the old temporary name: still not followed.
    fs::remove(Folder() / "p0001.q20.tmp");
    fs::create_symlink(victim, Folder() / "p0001.q20.tmp");
    Command(IDM_DNARR);
    EXPECT_EQ(PageSequence::Instance().Index(), 1);

    EXPECT_TRUE(Victim() == "another account's file") << "the planted link was written through";
    struct stat info {};
    ASSERT_EQ(lstat(PageFile(0).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the page is a file, not a link";
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a saved page is the child's alone";
    EXPECT_GT(info.st_size, 400000);
    for (const std::string& name : Strays())
        EXPECT_TRUE(name == "notes.txt" || name == "p0001.q20.tmp" || name == ".p0004.q20.new-folder" ||
                    name == ".history")
            << name;
    EXPECT_TRUE(fs::is_empty(victimFolder)) << "a history was saved through the planted link";
    EXPECT_TRUE(fs::is_symlink(Folder() / ".history"));
}

// A link planted in the page's own place is replaced by the page; its target is left alone.
TEST_F(PlantedFiles, ALinkInThePagesPlaceIsReplacedNotFollowed) {
    const std::vector<char> page = Bytes(PageFile(0));
    fs::copy_file(PageFile(0), victim, fs::copy_options::overwrite_existing);
    fs::remove(PageFile(0));
    fs::create_symlink(victim, PageFile(0));
    Start();
    EnterColouringScreen();
    ClickPage(FillablePoint());
    Command(IDM_DNARR);
    EXPECT_TRUE(Bytes(victim) == page) << "the link's target is unchanged";
    struct stat info {};
    ASSERT_EQ(lstat(PageFile(0).c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_TRUE(Bytes(PageFile(0)) != page) << "the fill is saved";
}

}  // namespace
}  // namespace app_test
