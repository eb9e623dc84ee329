// The log before it is opened, as in every normal run: nothing is written and no file is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "diag/log.h"
#include "platform/error.h"
#include "tests/diag/clock_host.h"

namespace {

namespace fs = std::filesystem;

// Calls the log without a successful OpenLog and checks that LogMessage still returns 1 while
// log.txt is neither made nor changed. The fixture enters a fresh folder for each test, so the
// relative name cannot meet another test's file.
class LogOff : public ::testing::Test {
protected:
    void SetUp() override { folder = EnterFreshFolder(); }
    void TearDown() override { fs::remove_all(folder); }

    ClockHost host;
    std::string folder;
};

TEST_F(LogOff, RecordsAreDroppedWithSuccessAndNoFileIsMade) {
    for (int i = 0; i < 100; ++i) {
        host.SetMillis(static_cast<std::uint64_t>(i) * 150);
        EXPECT_EQ(LogMessage("IDM_DNARR %i", i), 1);
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    LogLastError();
    EXPECT_FALSE(fs::exists("log.txt"));
}

TEST_F(LogOff, AnEarlierLogStaysAsItWas) {
    {
        // The unnamed stream closes at the end of the statement, so the text is on disk before any
        // log call.
        std::ofstream("log.txt", std::ios::binary) << "0:  from an earlier run\n";
    }
    LogMessage("ALL_PAGES");
    SetLastError(ERROR_ACCESS_DENIED);
    LogLastError();
    std::ifstream in("log.txt", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "0:  from an earlier run\n");
}

TEST_F(LogOff, AnOpeningThatFailsLeavesLoggingOff) {
    // A directory of that name makes the opening fail; it is removed before LogMessage so that
    // nothing would hinder a stray write.
    fs::create_directory("log.txt");
    EXPECT_EQ(OpenLog(), 0);
    fs::remove("log.txt");
    EXPECT_EQ(LogMessage("not written"), 1);
    EXPECT_FALSE(fs::exists("log.txt"));
}

}  // namespace
