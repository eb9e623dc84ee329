// The whole program on the headless host with printers of the test's choosing, the log open, and
// helpers to read back what was printed.
#pragma once
#include <string>
#include <vector>

#include "platform/null/recording_printers.h"
#include "tests/app/program_fixture.h"

namespace print_test {

using platform::headless::RecordingPrinters;
using platform::print::Document;
using platform::print::Paper;
using platform::print::Step;

// A sheet whose landscape printable area is 4800 x 3600 pixels at 300 dpi: 12 x 16 inches.
constexpr Paper kBigSheet{30480, 40640, 0, 0, 0, 0};
constexpr Paper kA4{21000, 29700, 0, 0, 0, 0};

class PrintTest : public app_test::ProgramTest {
protected:
    // Starts the program with these printers, opens the log and goes to the colouring screen.
    void StartWith(std::vector<RecordingPrinters::Entry> printers);
    RecordingPrinters& Printers() { return program->Printers(); }
    // The P key; the dialog is then up.
    void OpenDialog();
    void Press(UINT vk);
    // The log's messages without their time prefix, from line `from` on.
    std::vector<std::string> LogLines() const;
    // The screen's page area, for before-and-after comparisons.
    std::vector<std::uint32_t> PageOnScreen() const;
};

// Each text of `expected` is the start of one line of `lines`, in this order (others may come between).
::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected);
bool Contains(const std::vector<std::string>& lines, const std::string& start);

}  // namespace print_test
