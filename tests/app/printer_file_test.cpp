// printer.dta when the intro is left: created holding a zero value, read when present and left as
// it is, and tolerated when it can be neither opened nor created.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "app/app.h"
#include "app/app_globals.h"
#include "tests/app/program_fixture.h"
#include "tests/support/permission_checks.h"

namespace app_test {
namespace {

enum class Setup { Absent, Present, Short, FolderReadOnly, NameTakenByAFolder };

struct PrinterFileCase {
    const char* name;
    Setup setup;
    std::vector<char> content;   // written before the start for Present and Short
    std::vector<char> expected;  // the file after the intro is left; empty when there is none
    int printerValue;
};

void PrintTo(const PrinterFileCase& c, std::ostream* os) { *os << c.name; }

class PrinterFile : public ProgramTest, public ::testing::WithParamInterface<PrinterFileCase> {};

TEST_P(PrinterFile, LeavingTheIntroReadsOrCreatesIt) {
    const PrinterFileCase& c = GetParam();
    const fs::path file = fs::path(workDir) / "printer.dta";
    const test_support::PermissionChecksApply asAnOwner;  // root, as CI runs, is refused too
    ASSERT_TRUE(asAnOwner.Applies());
    switch (c.setup) {
    case Setup::Absent:
        break;
    case Setup::Present:
    case Setup::Short: {
        std::ofstream out(file, std::ios::binary);
        out.write(c.content.data(), static_cast<std::streamsize>(c.content.size()));
        break;
    }
    case Setup::FolderReadOnly:
        fs::permissions(workDir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        break;
    case Setup::NameTakenByAFolder:
        fs::create_directory(file);
        break;
    }
    Start();
    PrinterValue = 7;  // the intro's OK must start from 0, not from what was there

    EnterColouringScreen();

    EXPECT_EQ(PrinterValue, c.printerValue);
    if (c.setup == Setup::NameTakenByAFolder) {
        EXPECT_TRUE(fs::is_directory(file));
    } else if (c.expected.empty()) {
        EXPECT_FALSE(fs::exists(file));
    } else {
        EXPECT_EQ(Bytes(file), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , PrinterFile,
    ::testing::Values(PrinterFileCase{"Absent", Setup::Absent, {}, {0, 0, 0, 0}, 0},
                      PrinterFileCase{"Present",
                                      Setup::Present,
                                      {0x11, 0x22, 0x33, 0x44, 0x55, 0x66},
                                      {0x11, 0x22, 0x33, 0x44, 0x55, 0x66},
                                      0x44332211},
                      PrinterFileCase{"NegativeValue",
                                      Setup::Present,
                                      {char(0xFE), char(0xFF), char(0xFF), char(0xFF)},
                                      {char(0xFE), char(0xFF), char(0xFF), char(0xFF)},
                                      -2},
                      PrinterFileCase{"ShorterThanAValueIsLeftAsItIs", Setup::Short, {0x05, 0x01}, {0x05, 0x01}, 0},
                      PrinterFileCase{"FolderReadOnly", Setup::FolderReadOnly, {}, {}, 0},
                      PrinterFileCase{"NameTakenByAFolder", Setup::NameTakenByAFolder, {}, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
