// PDF files: named by the program from the time, never over an existing file or through a link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/headless/program_harness.h"
#include "platform/error.h"
#include "platform/print/pdf_file.h"
#include "platform/print/system_print_service.h"
#include "tests/support/permission_checks.h"

namespace {

namespace fs = std::filesystem;
using platform::print::PdfFileName;
using platform::print::SaveNewPdf;

// Binary mode keeps the bytes as stored. A file that cannot be opened gives "" rather than an
// error, so a missing file shows up as a failed comparison.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PdfFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The Pictures folder is only named here, not made, so a test that needs it beforehand
        // creates it and the others see SaveNewPdf make it. Its parent holds the tests' other
        // folders, such as "elsewhere".
        folder = fs::path(platform::headless::ProgramHarness::MakeTempDir()) / "Pictures";
        std::tm when{};
        // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 mean December 2026. The single
        // digits 9, 5 and 7 show whether the file name pads them to "09-05-07".
        when.tm_year = 126, when.tm_mon = 11, when.tm_mday = 21, when.tm_hour = 9, when.tm_min = 5, when.tm_sec = 7;
        now = mktime(&when);
    }
    // Removing the parent takes the link targets and made-up homes along with the folder.
    // remove_all deletes a link itself and does not go into what it points to.
    void TearDown() override { fs::remove_all(folder.parent_path()); }
    fs::path folder;
    std::time_t now = 0;
};

TEST_F(PdfFile, NamesCarryTheDateAndTimeAndACountForLaterOnes) {
    std::tm when{};
    localtime_r(&now, &when);
    EXPECT_EQ(PdfFileName(when, 1), "Pintaloo 2026-12-21 09-05-07.pdf");
    // A count of 1 adds nothing to the name; from 2 on, the count stands in brackets before the
    // extension.
    EXPECT_EQ(PdfFileName(when, 2), "Pintaloo 2026-12-21 09-05-07 (2).pdf");
}

TEST_F(PdfFile, MakesTheFolderAndNeverReplacesAFile) {
    const std::string first = SaveNewPdf(folder, "first", now);
    ASSERT_EQ(first, (folder / "Pintaloo 2026-12-21 09-05-07.pdf").string());
    // The same time is passed again, so both saves want the same name and the second has to move
    // on to count 2.
    const std::string second = SaveNewPdf(folder, "second", now);
    EXPECT_EQ(second, (folder / "Pintaloo 2026-12-21 09-05-07 (2).pdf").string());
    // The first file is read only after the second save, which would show an overwrite.
    EXPECT_EQ(Read(first), "first");
    EXPECT_EQ(Read(second), "second");
}

TEST_F(PdfFile, ALinkPlantedUnderTheNameIsNotFollowed) {
    fs::create_directories(folder);
    const fs::path target = folder.parent_path() / "elsewhere";
    // The unnamed stream closes at the end of this statement, so "keep" is on disk before the save
    // runs.
    std::ofstream(target) << "keep";
    // The link takes the first name the save would try. Opening it for writing would replace
    // "keep" in the target, so the name has to count as taken and the file goes to "(2)".
    fs::create_symlink(target, folder / "Pintaloo 2026-12-21 09-05-07.pdf");
    const std::string saved = SaveNewPdf(folder, "pdf", now);
    EXPECT_EQ(saved, (folder / "Pintaloo 2026-12-21 09-05-07 (2).pdf").string());
    EXPECT_EQ(Read(target), "keep");
}

TEST_F(PdfFile, TheFileIsReadableByItsOwnerAlone) {
    const std::string saved = SaveNewPdf(folder, "pdf", now);
    ASSERT_FALSE(saved.empty());
    struct stat info {};
    ASSERT_EQ(stat(saved.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions. The match is exact: 0640 or
    // 0644 would fail as well.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A pictures folder that points elsewhere (a system folder, for a run as root) or that another
// account owns gets no file, and the reason names the folder.
TEST_F(PdfFile, AFolderThatIsALinkOrAnotherAccountsIsRefused) {
    const fs::path elsewhere = folder.parent_path() / "elsewhere";
    fs::create_directories(elsewhere);
    const struct {
        const char* name;
        bool link;
        const char* says;
    } cases[] = {
        {"a link to a folder", true, " is a link; PDF files are saved only in a real folder of your own"},
        {"another account's folder", false, " belongs to another account"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the folder. After the link case this deletes only the link, and
        // "elsewhere" stays for the checks below.
        fs::remove_all(folder);
        if (c.link) {
            fs::create_directory_symlink(elsewhere, folder);
        } else {
            if (geteuid() != 0) continue;  // only root can give a folder away
            fs::create_directories(folder);
            // The test runs as root here, so any other owner makes this another account's folder.
            ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        }
        EXPECT_EQ(SaveNewPdf(folder, "pdf", now), "");
        // In the link case this is the proof that nothing was written through the link, as the
        // folder's path leads here.
        EXPECT_TRUE(fs::is_empty(elsewhere));
        if (!c.link) {
            EXPECT_TRUE(fs::is_empty(folder));
        }
        const std::string why = platform::print::PdfFolderRefusal(folder);
        // rfind with position 0 matches only at the start, so the reason has to begin with the
        // folder's path.
        EXPECT_EQ(why.rfind(folder.string(), 0), 0u) << why;
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    fs::remove_all(folder);
    EXPECT_EQ(platform::print::PdfFolderRefusal(folder), "") << "a missing folder is made, not refused";
}

// The folder is walked down part by part: a link in any part below the home is refused, with the
// link's path in the reason, and nothing is made or written where it points. The home itself may be
// a link (an administrator's choice), and a folder below it is then used.
TEST_F(PdfFile, ALinkInAnyPartBelowTheHomeIsRefused) {
    const fs::path top = folder.parent_path();
    const fs::path elsewhere = top / "elsewhere";
    const fs::path realHome = top / "real-home";
    const char* oldHome = std::getenv("HOME");
    // The text is copied because setenv below may replace the storage oldHome points to.
    // Afterwards the pointer is only compared with nullptr, to tell an unset HOME from an empty
    // one.
    const std::string keptHome = oldHome != nullptr ? oldHome : "";
    const struct {
        const char* name;
        const char* home;    // below top
        const char* link;    // below top: a link to elsewhere, or nothing
        const char* folder;  // below top
        bool refused;
    } cases[] = {
        {"the last part", "home", "home/Pictures", "home/Pictures", true},
        {"a middle part", "home", "home/media", "home/media/Pictures", true},
        {"a middle part, the rest missing", "home", "home/media", "home/media/a/b/Pictures", true},
        {"a middle part of a folder outside the home", "home", "outside", "outside/Pictures", true},
        {"the home itself", "linked-home", "linked-home", "linked-home/Pictures", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"home", "linked-home", "outside", "elsewhere", "real-home"}) fs::remove_all(top / name);
        fs::create_directories(elsewhere);
        fs::create_directories(realHome);
        // Making one side a std::string compares the text, not the pointers. Only the last case
        // has the link as its home, and it leads to real-home, so a save there is allowed.
        if (std::string(c.link) == c.home) {
            fs::create_directory_symlink(realHome, top / c.link);
        } else {
            fs::create_directories(top / c.home);
            // The link's parent has to exist first. For "home/media" that is the home just made,
            // for "outside" it is top itself.
            fs::create_directories((top / c.link).parent_path());
            fs::create_directory_symlink(elsewhere, top / c.link);
        }
        // HOME has to be set before the save, since it decides which link is the permitted one.
        setenv("HOME", (top / c.home).c_str(), 1);
        const fs::path target = top / c.folder;
        const std::string saved = SaveNewPdf(target, "pdf", now);
        const std::string why = platform::print::PdfFolderRefusal(target);
        if (c.refused) {
            EXPECT_EQ(saved, "");
            EXPECT_TRUE(fs::is_empty(elsewhere));
            // The reason names the link, not the folder asked for: for "home/media/a/b/Pictures"
            // it begins with the path of "home/media".
            EXPECT_EQ(why, (top / c.link).string() + " is a link; PDF files are saved only in a real folder of your own");
        } else {
            // The result keeps the path as it was given, through linked-home, and does not resolve
            // it to real-home.
            EXPECT_EQ(saved, (target / "Pintaloo 2026-12-21 09-05-07.pdf").string());
            EXPECT_EQ(why, "");
        }
    }
    if (oldHome != nullptr) setenv("HOME", keptHome.c_str(), 1);
    else unsetenv("HOME");
}

TEST_F(PdfFile, AFolderThatCannotBeWrittenFailsWithTheLastErrorSet) {
    const test_support::PermissionChecksApply asAnOwner;  // root, as CI runs, is refused too
    ASSERT_TRUE(asAnOwner.Applies());
    fs::create_directories(folder);
    // The owner can still list and enter the folder, but cannot make a file in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(SaveNewPdf(folder, "pdf", now), "");
    // The error is read directly after the save, before another call can change it.
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    fs::permissions(folder, fs::perms::owner_all);
}

TEST_F(PdfFile, ThePicturesFolderComesFromTheEnvironment) {
    setenv("XDG_PICTURES_DIR", "/somewhere/Bilder", 1);
    EXPECT_EQ(platform::print::PicturesFolder(), "/somewhere/Bilder");
    // A relative path counts as unset, so the answer falls back to Pictures below HOME, the same
    // as with no variable at all.
    setenv("XDG_PICTURES_DIR", "relative/ignored", 1);
    setenv("HOME", "/home/child", 1);
    EXPECT_EQ(platform::print::PicturesFolder(), "/home/child/Pictures");
    unsetenv("XDG_PICTURES_DIR");
    EXPECT_EQ(platform::print::PicturesFolder(), "/home/child/Pictures");
}

}  // namespace

namespace {

// An empty printer name sends the document to a PDF file. The paper is given upright, while the
// page's pixels are already turned (3507 wide, 2480 high) to agree with landscape.
platform::print::Document OneWhitePage(const std::string& printer) {
    platform::print::Document document;
    document.title = "t";
    document.printer = printer;
    document.paper = platform::print::Paper{21000, 29700, 0, 0, 0, 0};
    document.landscape = true;
    platform::core::Surface page;
    page.width = 3507;
    page.height = 2480;
    // The cast widens the product before it is used as a size: 3507 x 2480 gives 8,697,360 pixels.
    page.pixels.assign(static_cast<std::size_t>(page.width) * page.height, 0x00FFFFFFu);
    document.pages.push_back(page);
    return document;
}

TEST_F(PdfFile, TheSystemServiceWritesThePdfFileIntoThePicturesFolder) {
    setenv("XDG_PICTURES_DIR", folder.c_str(), 1);
    platform::print::SystemPrintService service;
    ASSERT_TRUE(service.Deliver(OneWhitePage("")));
    ASSERT_TRUE(service.Deliver(OneWhitePage("")));
    std::vector<fs::path> files(fs::directory_iterator(folder), fs::directory_iterator{});
    ASSERT_EQ(files.size(), 2u) << "a second print makes a second file";
    // A directory is listed in no fixed order, so files[0] may be either print. Both have to begin
    // with the PDF header, so it does not matter which.
    EXPECT_EQ(Read(files[0]).rfind("%PDF-", 0), 0u);
}

TEST_F(PdfFile, APrintServerThatIsNotThereRefusesWithoutACrash) {
    // Port 1 on the loopback: nothing listens there.
    setenv("CUPS_SERVER", "127.0.0.1:1", 1);
    // The CUPS library takes a default printer's name from these two variables, so the user's own
    // values must not reach the test.
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    platform::print::SystemPrintService service;
    EXPECT_TRUE(service.Printers().empty());
    EXPECT_FALSE(service.Allows(platform::print::Step::StartDoc, "gone"));
    // Clearing the error first means that a value found after Deliver was set by Deliver.
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(service.Deliver(OneWhitePage("gone")));
    EXPECT_NE(GetLastError(), ERROR_SUCCESS);
    EXPECT_GT(service.PaperOf("gone").width, 0) << "the locale's paper";
}

}  // namespace
