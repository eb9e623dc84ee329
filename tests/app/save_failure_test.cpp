// A save that fails keeps the old page file and, the first time in a run, tells a parent in a box
// what failed, where and why; later failures are only logged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "app/app.h"
#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "diag/log.h"
#include "platform/window/message_box.h"
#include "platform/clock/session_end.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"
#include "tests/support/permission_checks.h"

namespace app_test {
namespace {

using platform::core::MessageBoxesShown;

// The full disk is simulated inside the platform layer, while the two read-only faults change real
// file modes.
enum class Fault { DiskFull, PageReadOnly, FolderReadOnly };

struct SaveFailureCase {
    const char* name;
    Fault fault;
    WPARAM command;  // the command that saves: a page move or Quit
    const char* reason;
};

// gtest calls this to show a case by its name in messages instead of dumping its bytes.
void PrintTo(const SaveFailureCase& c, std::ostream* os) { *os << c.name; }

// Also the fixture of a plain TEST_F below, which must not call GetParam because it has no case.
class SaveFailure : public ProgramTest, public ::testing::WithParamInterface<SaveFailureCase> {
protected:
    void TearDown() override {
        // Lifted before the base class shuts the program down, since closing may save again.
        platform::FailFileWritesAfter(-1);
        ProgramTest::TearDown();
    }
    // The modes are changed for page index 0, so the program must be on the first page when the
    // fault is set.
    void Break(Fault fault) {
        switch (fault) {
        case Fault::DiskFull:
            platform::FailFileWritesAfter(0);
            break;
        case Fault::PageReadOnly:
            ASSERT_EQ(chmod(PageFile(0).c_str(), 0444), 0);
            break;
        case Fault::FolderReadOnly:
            // Without write permission on the folder no file in it can be created, renamed or
            // removed, though the page file's own mode is unchanged.
            ASSERT_EQ(chmod(PageFile(0).parent_path().c_str(), 0555), 0);
            break;
        }
    }
    // Reads the whole log afresh on each call, so the counts add up over the run.
    std::vector<std::string> LogLines() {
        std::ifstream in(fs::path(workDir) / "log.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static std::size_t Count(const std::vector<std::string>& lines, const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
};

TEST_P(SaveFailure, TheFirstIsShownWithFolderAndReasonAndTheOldFileStays) {
    const SaveFailureCase& c = GetParam();
    const test_support::PermissionChecksApply asAnOwner;  // root, as CI runs, is refused too
    ASSERT_TRUE(asAnOwner.Applies());
    Start();
    EnterColouringScreen();
    OpenLog();  // in the program's working folder, where it runs now
    ClickPage(FillablePoint());
    // Taken after the click and before the fault, as the state a failed save has to leave
    // untouched.
    const std::vector<char> before = Bytes(PageFile(0));
    Break(c.fault);

    Command(c.command);
    ASSERT_FALSE(program->Finished());
    auto boxes = MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u) << "the box waits for its answer";
    const std::string& text = boxes[0].text;
    EXPECT_EQ(boxes[0].caption, "Pintaloo");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_NE(text.find("could not be saved and will be lost"), std::string::npos) << text;
    EXPECT_NE(text.find("Page file: p0001.q20\n"), std::string::npos) << text;
    // The box names the folder by its real path, so links in the temporary path are resolved
    // before comparing.
    EXPECT_NE(text.find("Folder: " + fs::canonical(workDir).string() + "/SaveQZ20\n"), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("Reason: ") + c.reason + "\n"), std::string::npos) << text;
    program->Key(VK_RETURN, '\r');
    Settle();

    EXPECT_EQ(Bytes(PageFile(0)), before) << "the old page stays";
    EXPECT_FALSE(fs::exists(PageFile(0).string() + ".tmp"));
    // A temporary file could also have a hidden name, so names that start with a dot are looked
    // for as well.
    for (const auto& entry : fs::directory_iterator(PageFile(0).parent_path()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "temporary file left: " << entry.path();
    // Replacing a file by renaming needs no write permission on the file itself, so a read-only
    // page in a writable folder is a case of its own.
    if (c.fault == Fault::PageReadOnly) {
        struct stat info {};
        ASSERT_EQ(stat(PageFile(0).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0444u) << "the owner's read-only page keeps its mode";
    }
    EXPECT_EQ(Count(LogLines(), "SaveCurrentPage : .\\SaveQZ20\\p0001.q20 not saved"), 1u);

    // The failed save does not hold up quitting: once the box is answered, the ending screen
    // comes.
    if (c.command == IDM_QUIT) {
        EndTheEndingScreen();
        return;
    }
    // Back to the page that cannot be saved, and away again: logged, not shown.
    Command(IDM_UPARR);
    EXPECT_EQ(PageSequence::Instance().Index(), 0);
    Command(IDM_DNARR);
    // Answered boxes stay in this list, so a second one would raise the size to 2.
    EXPECT_EQ(MessageBoxesShown().size(), 1u) << "shown once a run";
    // The text names p0001, which keeps out any failure logged for the second page.
    EXPECT_EQ(Count(LogLines(), "SaveCurrentPage : .\\SaveQZ20\\p0001.q20 not saved"), 2u);
    EXPECT_EQ(PageSequence::Instance().Index(), 1) << "the move goes on";
}

// The lambda appends the case name to the test name, so each must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    , SaveFailure,
    ::testing::Values(
        SaveFailureCase{"DiskFullOnAPageMove", Fault::DiskFull, IDM_DNARR, "There is not enough space on the disk."},
        SaveFailureCase{"DiskFullOnQuit", Fault::DiskFull, IDM_QUIT, "There is not enough space on the disk."},
        SaveFailureCase{"ReadOnlyPageFile", Fault::PageReadOnly, IDM_DNARR, "Access is denied."},
        SaveFailureCase{"ReadOnlyFolder", Fault::FolderReadOnly, IDM_DNARR, "Access is denied."}),
    [](const auto& info) { return std::string(info.param.name); });

// Nobody is there to answer a box when the session ends: the failure is logged and the program ends.
TEST_F(SaveFailure, AtTheEndOfTheSessionIsLoggedAndEndsWithoutABox) {
    // Has to come before raise: under its default action SIGTERM would end the whole test process.
    platform::core::InstallSessionEndSignals();
    Start();
    EnterColouringScreen();
    OpenLog();
    ClickPage(FillablePoint());
    const std::vector<char> before = Bytes(PageFile(0));
    Break(Fault::DiskFull);
    raise(SIGTERM);

    // No key or click is sent, so a box would keep the program waiting until this times out.
    ASSERT_TRUE(program->Join(5000)) << "the program waited for an answer";
    EXPECT_EQ(program->ExitCode(), 0);
    EXPECT_TRUE(MessageBoxesShown().empty());
    EXPECT_EQ(Bytes(PageFile(0)), before) << "the old page stays";
    EXPECT_EQ(Count(LogLines(), "SaveCurrentPage : .\\SaveQZ20\\p0001.q20 not saved"), 1u);
}

// The counterpart without a fault: down and up again leaves two pages in turn, and neither move
// may bring a box.
TEST_F(ProgramTest, ASavedMoveShowsNoBox) {
    Start();
    EnterColouringScreen();
    Command(IDM_DNARR);
    Command(IDM_UPARR);
    EXPECT_TRUE(MessageBoxesShown().empty());
}

}  // namespace
}  // namespace app_test
