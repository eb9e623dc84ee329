/*
 * Drives the whole program as a user would and reads back what it shows and logs. StartWith has to
 * come first, since it starts the program, sets the printers and opens the log that LogLines
 * reads. The two free functions then search those lines by how they begin.
 */
#include "tests/print/print_fixture.h"

#include <fstream>

#include "diag/log.h"

namespace print_test {

void PrintTest::StartWith(std::vector<RecordingPrinters::Entry> printers) {
    Start();
    Printers().SetPrinters(std::move(printers));
    // The program is idle and its working folder is the current one, so the log lands there.
    ASSERT_EQ(OpenLog(), 1);
    EnterColouringScreen();
}

void PrintTest::OpenDialog() {
    program->Key('P', 'p');
    Settle();
}

void PrintTest::Press(UINT vk) {
    // Enter also carries its character; the other keys are sent with none.
    program->Key(vk, vk == VK_RETURN ? '\r' : 0);
    Settle();
}

std::vector<std::string> PrintTest::LogLines() const {
    std::ifstream in(app_test::fs::path(workDir) / "log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The text starts after the first colon and two spaces; a line without them is kept whole.
        const std::size_t prefix = line.find(":  ");
        lines.push_back(prefix == std::string::npos ? line : line.substr(prefix + 3));
    }
    return lines;
}

std::vector<std::uint32_t> PrintTest::PageOnScreen() const {
    std::vector<std::uint32_t> pixels;
    for (int y = 90; y < 90 + 588; ++y)
        for (int x = 90; x < 90 + 844; ++x) pixels.push_back(program->Pixel(x, y));
    return pixels;
}

bool Contains(const std::vector<std::string>& lines, const std::string& start) {
    for (const std::string& line : lines)
        if (line.rfind(start, 0) == 0) return true;
    return false;
}

::testing::AssertionResult InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const std::string& want : expected) {
        while (at < lines.size() && lines[at].rfind(want, 0) != 0) ++at;
        if (at == lines.size()) {
            std::string all;
            for (const std::string& line : lines) all += "  " + line + "\n";
            return ::testing::AssertionFailure() << "no \"" << want << "\" in order; the log:\n" << all;
        }
        // Steps past the match, so one line cannot serve two expected texts.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace print_test
