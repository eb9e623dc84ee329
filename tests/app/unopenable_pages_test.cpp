// Pages this user cannot open are skipped; the start says once which, why and what to do. A run as
// root with a child's home says so and leaves every file it makes the child's.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "app/page_sequence.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"
#include "tests/support/permission_checks.h"

namespace app_test {
namespace {

// Runs the program on a work folder whose owners, modes or HOME were changed first, then checks
// its stderr text together with the page reached or the files made. The order matters: permissions
// and HOME are set, capture begins, and only then does the program start, so nothing said during
// the start is missed. Count turns "said once" into a number.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Null when the system has no such account, so the tests check it before using its uid or gid.
const passwd* Nobody() { return getpwnam("nobody"); }

struct UnopenableCase {
    const char* name;
    bool otherOwner;  // else the user's own page, made unreadable
    const char* said;
};

class UnopenablePage : public ProgramTest, public ::testing::WithParamInterface<UnopenableCase> {};

TEST_P(UnopenablePage, IsSaidOnceAtTheStartWithItsReasonAndWhatToDo) {
    const UnopenableCase& c = GetParam();
    // Held until the test ends, so it is in force while the program opens its pages; root normally
    // reads a file whatever its mode.
    const test_support::PermissionChecksApply asAnOwner;
    ASSERT_TRUE(asAnOwner.Applies());
    const fs::path page = PageFile(2);  // p0003.q20
    if (c.otherOwner) {
        if (geteuid() != 0 || Nobody() == nullptr) GTEST_SKIP() << "needs root to give a page to another account";
        ASSERT_EQ(chown(page.c_str(), Nobody()->pw_uid, Nobody()->pw_gid), 0);
        ASSERT_EQ(chmod(page.c_str(), 0600), 0);
    } else {
        ASSERT_EQ(chmod(page.c_str(), 0200), 0);
    }
    testing::internal::CaptureStderr();
    Start();
    EnterColouringScreen();
    // From index 0 the first move goes to 1 and the second must pass over 2, ending at 3.
    // Capturing across both moves also catches a message repeated at the skip.
    Command(IDM_DNARR);
    Command(IDM_DNARR);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(PageSequence::Instance().Index(), 3) << "the page is skipped";
    EXPECT_EQ(Count(said, "pintaloo: p0003.q20 "), 1u) << said;
    EXPECT_NE(said.find(std::string("p0003.q20 ") + c.said), std::string::npos) << said;
    EXPECT_NE(said.find(fs::canonical(page).string()), std::string::npos) << "the whole path, to act on: " << said;
    // The shorter prefix matches a message about any page up to p0099, so a single match rules out
    // a second page.
    EXPECT_EQ(Count(said, "pintaloo: p00"), 1u) << "only the page that cannot be opened: " << said;
}

INSTANTIATE_TEST_SUITE_P(
    , UnopenablePage,
    ::testing::Values(UnopenableCase{"AnotherAccounts", true, "belongs to nobody (mode 0600)"},
                      UnopenableCase{"MadeUnreadable", false, "may not be read (mode 0200)"}),
    [](const auto& info) { return std::string(info.param.name); });

// sudo -E or su -m: root, with the child's HOME and so the child's working folder.
TEST_F(ProgramTest, AsRootWithAChildsHomeItSaysSoAndLeavesTheFilesTheChilds) {
    if (geteuid() != 0 || Nobody() == nullptr) GTEST_SKIP() << "needs root";
    const passwd* child = Nobody();
    ASSERT_EQ(std::system(("chown -R nobody:" + std::to_string(child->pw_gid) + " '" + workDir + "'").c_str()), 0);
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may change the text getenv pointed to; afterwards the pointer only
    // tells whether HOME was set.
    const std::string savedHome = oldHome ? oldHome : "";
    ASSERT_EQ(setenv("HOME", workDir.c_str(), 1), 0);
    fs::remove(fs::path(workDir) / "SaveQZ20" / "p0002.q20");  // made anew by the first move

    testing::internal::CaptureStderr();
    Start();
    EnterColouringScreen();
    ClickPage(FillablePoint());
    Command(IDM_DNARR);
    const std::string said = testing::internal::GetCapturedStderr();
    // Put back before the checks, since a failing ASSERT in the loop leaves the test at once and
    // would pass the changed HOME on to later tests.
    if (oldHome) setenv("HOME", savedHome.c_str(), 1);
    else unsetenv("HOME");

    EXPECT_NE(said.find("running as root with the home folder of nobody"), std::string::npos) << said;
    for (const fs::path& made : {PageFile(0), fs::path(workDir) / "printer.dta"}) {
        struct stat info {};
        ASSERT_EQ(stat(made.c_str(), &info), 0) << made;
        EXPECT_EQ(info.st_uid, child->pw_uid) << made << " is not the child's";
        EXPECT_EQ(info.st_mode & 0777, 0600u) << made;
    }
}

}  // namespace
}  // namespace app_test
