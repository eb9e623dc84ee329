// Seeding %APPDATA%\Pintaloo from the install folder: what is missing comes, a child's page never
// goes, and no half-copied file stays behind.
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/files/win32/native_files.h"
#include "platform/files/win32/work_folder.h"

namespace {

using namespace platform::win32;

// Test folders are built under the current directory. A failed lookup is not checked here, and the
// error value is dropped.
std::string Here() {
    std::string cwd;
    std::uint32_t error = 0;
    CurrentFolderNative(&cwd, &error);
    return cwd;
}

// Creates the file or empties an existing one, so a second Put on the same path replaces the
// contents outright.
void Put(const std::string& path, const std::string& bytes) {
    HFILE f = _lcreat(path.c_str(), 0);
    ASSERT_NE(f, HFILE_ERROR) << path;
    _lwrite(f, bytes.data(), static_cast<UINT>(bytes.size()));
    _lclose(f);
}

// Returns at most 64 bytes, which is enough for the short texts used here. A file that cannot be
// opened gives "<missing>", so a failed comparison shows that at once.
std::string Get(const std::string& path) {
    HFILE f = _lopen(path.c_str(), OF_READ);
    if (f == HFILE_ERROR) return "<missing>";
    char buffer[64];
    const UINT n = _lread(f, buffer, sizeof buffer);
    _lclose(f);
    return std::string(buffer, n);
}

TEST(WorkFolder, SeedsWhatIsMissingAndNeverAChildsPage) {
    const std::string pristine = Here() + "\\seed-pristine";
    // The accented letters are written as UTF-8 bytes, so the copy also has to cope with a path
    // outside ASCII.
    const std::string work = Here() + "\\seed-work \xc3\xa9t\xc3\xa9";
    std::uint32_t error = 0;
    ASSERT_TRUE(CreateFolderNative(pristine.c_str(), &error));
    ASSERT_TRUE(CreateFolderNative((pristine + "\\SaveQZ20").c_str(), &error));
    Put(pristine + "\\SaveQZ20\\p0000.q20", "blank 0");
    Put(pristine + "\\SaveQZ20\\p0001.q20", "blank 1");
    Put(pristine + "\\zirko20.mid", "song");

    // The result counts the files copied and not the folder: two pages and one song make 3.
    EXPECT_EQ(SeedFolder(pristine, work), 3);
    EXPECT_EQ(Get(work + "\\SaveQZ20\\p0001.q20"), "blank 1");
    EXPECT_EQ(Get(work + "\\zirko20.mid"), "song");

    // One page is changed and the other deleted, so the next run must copy exactly 1 file and
    // leave the changed one alone.
    Put(work + "\\SaveQZ20\\p0001.q20", "coloured by a child");
    DeleteFileA((work + "\\SaveQZ20\\p0000.q20").c_str());
    EXPECT_EQ(SeedFolder(pristine, work), 1);
    EXPECT_EQ(Get(work + "\\SaveQZ20\\p0001.q20"), "coloured by a child");
    EXPECT_EQ(Get(work + "\\SaveQZ20\\p0000.q20"), "blank 0");
    EXPECT_FALSE(IsFileNative((work + "\\SaveQZ20\\p0000.q20.seeding").c_str()));
    EXPECT_EQ(SeedFolder(pristine, work), 0);
}

TEST(WorkFolder, IsTheUsersApplicationDataFolder) {
    const std::string work = UserWorkFolder();
    ASSERT_FALSE(work.empty());
    // Nine characters are compared: the backslash and the eight letters after it.
    EXPECT_EQ(work.substr(work.size() - 9), "\\Pintaloo");
    EXPECT_NE(work.find("AppData\\Roaming"), std::string::npos) << work;
}

}  // namespace
