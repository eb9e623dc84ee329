// The log once opened: its header, the time prefix of each record, the records themselves, and the
// reports of system errors and failed checks.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "diag/log.h"
#include "platform/window/message_box.h"
#include "platform/error.h"
#include "platform/window.h"
#include "tests/diag/clock_host.h"

namespace {

namespace fs = std::filesystem;

// Drives the log through a clock the test sets and compares the bytes of log.txt with the exact
// text expected. The Log fixture enters a fresh folder, Open sets the clock and writes the header,
// and Records returns what follows it, so a test opens first, then moves the clock and logs. The
// assertion tests at the end use no log file: they queue a key, let the message box take it and
// look at what was shown.
std::string LogText() {
    std::ifstream in("log.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ctime ends its text with a newline of its own, so the added one makes an empty second line
// between the title and "Time Message".
std::string Header(std::time_t when) { return std::string("0:  Log file for Pintaloo: ") + std::ctime(&when) + "\nTime Message\n"; }

class Log : public ::testing::Test {
protected:
    void SetUp() override { folder = EnterFreshFolder(); }
    void TearDown() override {
        // Closed before its folder goes, so that no open log is carried into the next test.
        CloseLogForTests();
        fs::remove_all(folder);
    }

    // Opens the log at the given clock time and returns the length of its header.
    std::size_t Open(std::uint64_t ms) {
        // Set before opening, because the time prefixes count from the clock's value at that
        // moment.
        host.SetMillis(ms);
        // EXPECT rather than ASSERT: a fatal check returns without a value, which a function
        // returning a size cannot do.
        EXPECT_EQ(OpenLog(), 1);
        return LogText().size();
    }
    // What was written after the header.
    std::string Records(std::size_t headerSize) { return LogText().substr(headerSize); }

    // As a member it is in place before SetUp and stays until after TearDown, so the log has its
    // clock for as long as it is open.
    ClockHost host;
    std::string folder;
};

TEST_F(Log, OpeningWritesTheThreeLineHeader) {
    host.SetMillis(12'345);
    // The header's date comes from the real clock, not from the host's milliseconds. Reading it on
    // both sides of the call allows for a second that turns over in between.
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(OpenLog(), 1);
    const std::time_t after = std::time(nullptr);
    const std::string text = LogText();
    EXPECT_TRUE(text == Header(before) || text == Header(after)) << text;
}

TEST_F(Log, OpeningEmptiesAnEarlierLog) {
    {
        std::ofstream("log.txt") << "an earlier run\n";
    }
    host.SetMillis(1'000);
    ASSERT_EQ(OpenLog(), 1);
    EXPECT_EQ(LogText().find("earlier"), std::string::npos);
    EXPECT_EQ(LogText().rfind("0:  Log file for Pintaloo: ", 0), 0u);
}

struct PrefixCase {
    const char* name;
    std::uint64_t openedMs;
    std::uint64_t writtenMs;
    // Each clock value is cut to tenths before subtracting: 12345 and 14944 give 149 - 123 = 26,
    // although the 2599 ms between them hold only 25 whole tenths. In the same way 199 and 201
    // give 2 - 1 = 1.
    const char* prefix;
};

void PrintTo(const PrefixCase& c, std::ostream* os) { *os << c.name; }

class LogPrefix : public Log, public ::testing::WithParamInterface<PrefixCase> {};

TEST_P(LogPrefix, CountsDecisecondsOfTheClockSinceOpening) {
    const PrefixCase& c = GetParam();
    const std::size_t header = Open(c.openedMs);
    host.SetMillis(c.writtenMs);
    EXPECT_EQ(LogMessage("record"), 1);
    EXPECT_EQ(Records(header), std::string(c.prefix) + ":  record\n");
}

INSTANTIATE_TEST_SUITE_P(, LogPrefix,
                         ::testing::Values(PrefixCase{"AtOpening", 12'345, 12'345, "0"},
                                           PrefixCase{"TwoAndAHalfSecondsLater", 0, 2'500, "25"},
                                           PrefixCase{"FromALaterStart", 12'345, 14'944, "26"},
                                           // Whole deciseconds of the clock, not of the time between.
                                           PrefixCase{"ClockTenthChangesAfterTwoMillis", 199, 201, "1"},
                                           PrefixCase{"SameClockTenth", 250, 299, "0"},
                                           PrefixCase{"AnHourLater", 0, 3'600'000, "36000"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Log, ASecondOpeningRestartsTheCount) {
    Open(1'000);
    host.SetMillis(5'000);
    LogMessage("before");
    // The header is measured again because this opening empties the file. The later record then
    // counts from 9000: 91 - 90 = 1, where the first opening would have given 91 - 10 = 81.
    const std::size_t header = Open(9'000);
    EXPECT_EQ(LogText().find("before"), std::string::npos);
    host.SetMillis(9'100);
    LogMessage("after");
    EXPECT_EQ(Records(header), "1:  after\n");
}

struct RecordCase {
    const char* name;
    std::string written;
    std::string expected;  // after the prefix
};

void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class LogRecord : public Log, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(LogRecord, ExpandsTheFormatAndEndsTheLine) {
    const std::size_t header = Open(0);
    // The text goes in as an argument, so its own percent signs must come out unchanged; as the
    // format itself, "100% %i" would ask for values nobody passed.
    EXPECT_EQ(LogMessage("%s", GetParam().written.c_str()), 1);
    EXPECT_EQ(Records(header), "0:  " + GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, LogRecord,
                         ::testing::Values(RecordCase{"Plain", "MainWndProc : IDM_CLEAR", "MainWndProc : IDM_CLEAR\n"},
                                           RecordCase{"NewlineStartsAnUnprefixedLine", "first\nsecond", "first\nsecond\n"},
                                           RecordCase{"Empty", "", "\n"},
                                           RecordCase{"PercentSignsInAnArgument", "100% %i", "100% %i\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Log, FormatsTheCallersConversions) {
    const std::size_t header = Open(0);
    LogMessage("BINFO %i", 3);
    LogMessage("VK_UP VK_LEFT PostMessage %i", 1006);
    LogMessage("%x", 0xBEEF);
    LogMessage("LoadPages::LoadCOL %s", "p0001.q20");
    EXPECT_EQ(Records(header), "0:  BINFO 3\n0:  VK_UP VK_LEFT PostMessage 1006\n0:  beef\n0:  LoadPages::LoadCOL p0001.q20\n");
}

TEST_F(Log, EachRecordIsOnDiskWhenTheCallReturns) {
    const std::size_t header = Open(0);
    LogMessage("one");
    // Read through a separate stream while the log is still in use, so a record left in a buffer
    // of the program would not be seen.
    EXPECT_EQ(Records(header), "0:  one\n");
    host.SetMillis(300);
    LogMessage("two");
    EXPECT_EQ(Records(header), "0:  one\n3:  two\n");
}

TEST_F(Log, ALogThatCannotBeOpenedLosesTheRecordAndSaysSo) {
    Open(0);
    fs::remove("log.txt");
    // A directory cannot be opened for writing, even by root, so the failure does not depend on
    // who runs the test. It also shows that the name is opened anew for a record, since a handle
    // kept from the start would still accept the write.
    fs::create_directory("log.txt");
    EXPECT_EQ(LogMessage("lost"), 0);
    EXPECT_TRUE(fs::is_directory("log.txt"));
}

struct LastErrorCase {
    const char* name;
    DWORD code;
    std::string expected;  // the whole record, empty for none
};

void PrintTo(const LastErrorCase& c, std::ostream* os) { *os << c.name; }

class LastError : public Log, public ::testing::WithParamInterface<LastErrorCase> {};

TEST_P(LastError, LogsTheCodeWithTheSystemsText) {
    const std::size_t header = Open(0);
    // Set after the log is opened and right before the call, so that no system call in between can
    // replace the code.
    SetLastError(GetParam().code);
    LogLastError();
    // The system's text brings its own "\r\n" and the record adds "\n", hence the empty line after
    // a known code. A code without text is logged without its number, and success writes nothing.
    EXPECT_EQ(Records(header), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    , LastError,
    ::testing::Values(LastErrorCase{"NoError", ERROR_SUCCESS, ""},
                      LastErrorCase{"FileNotFound", ERROR_FILE_NOT_FOUND,
                                    "0:  LogLastError: 2: The system cannot find the file specified.\r\n\n"},
                      LastErrorCase{"AccessDenied", ERROR_ACCESS_DENIED, "0:  LogLastError: 5: Access is denied.\r\n\n"},
                      LastErrorCase{"CodeWithoutText", 0xDEAD, "0:  Unknown error\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Log, ClearingTheLastErrorLeavesNothingToLog) {
    const std::size_t header = Open(0);
    SetLastError(ERROR_ACCESS_DENIED);
    ClearLastError();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    LogLastError();
    EXPECT_EQ(Records(header), "");
}

struct AssertionCase {
    const char* name;
    UINT answer;  // the key that closes the box
    std::string expression;
};

void PrintTo(const AssertionCase& c, std::ostream* os) { *os << c.name; }

class AssertionReport : public ::testing::TestWithParam<AssertionCase> {
protected:
    ClockHost host;
};

TEST_P(AssertionReport, BeepsShowsTheWholeTextAndReturnsWhateverTheAnswer) {
    const AssertionCase& c = GetParam();
    // Boxes and beeps add up over the whole process, so each case compares with the counts before
    // its call.
    const auto boxesBefore = platform::core::MessageBoxesShown().size();
    const int beepsBefore = platform::core::BeepsSounded();
    platform::InputEvent key;
    key.kind = platform::InputEvent::Kind::KeyDown;
    key.vk = c.answer;
    // Queued beforehand because the report does not return until its box is closed, and the test
    // could not press a key while it waits.
    platform::PushInput(key);

    ReportAssertionFailure(c.expression.c_str(), "Drawbrdr", 97);

    const auto boxes = platform::core::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), boxesBefore + 1);
    EXPECT_EQ(boxes.back().text, "at line 97 in file Drawbrdr: \"" + c.expression + "\": OK to continue.");
    EXPECT_EQ(boxes.back().caption, "ASSERTION FAILURE");
    EXPECT_EQ(boxes.back().type, 0x2011u);
    EXPECT_EQ(platform::core::BeepsSounded(), beepsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(, AssertionReport,
                         ::testing::Values(AssertionCase{"Ok", VK_RETURN, "DeleteObject ( HBMSave )"},
                                           AssertionCase{"Cancel", VK_ESCAPE, "DeleteObject ( HBMSave )"},
                                           AssertionCase{"LongExpressionIsNotCut", VK_RETURN, std::string(3000, 'x')}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
