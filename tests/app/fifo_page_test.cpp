// A named pipe where the program expects a file (a page, printer.dta, the song) is refused at once,
// like a missing file, instead of holding the program in an open that waits for a writer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/app.h"
#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

struct PipeCase {
    const char* name;
    const char* file;  // relative to the working folder
    WPARAM command;    // given on the colouring screen; 0 for none
    int pageIndex;     // the page shown afterwards
};

void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }

class NamedPipe : public ProgramTest, public ::testing::WithParamInterface<PipeCase> {
protected:
    void TearDown() override {
        // A program stuck opening the pipe is let go by a writer, so a failure ends instead of hanging.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
        ProgramTest::TearDown();
    }
    fs::path pipe;
};

TEST_P(NamedPipe, IsRefusedWithoutBlocking) {
    const PipeCase& c = GetParam();
    pipe = fs::path(workDir) / c.file;
    fs::remove(pipe);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    Start();
    EnterColouringScreen();
    if (c.command != 0) Command(c.command);
    EXPECT_EQ(PageSequence::Instance().Index(), c.pageIndex);
    EXPECT_TRUE(fs::is_fifo(pipe)) << "nothing is written in its place";
}

INSTANTIATE_TEST_SUITE_P(, NamedPipe,
                         ::testing::Values(PipeCase{"FirstPageAtStart", "SaveQZ20/p0001.q20", 0, 1},
                                           PipeCase{"PageReachedByAMove", "SaveQZ20/p0002.q20", IDM_DNARR, 2},
                                           PipeCase{"PageReachedByAMoveBack", "SaveQZ20/p0000.q20", IDM_UPARR, 24},
                                           PipeCase{"PrinterFile", "printer.dta", 0, 0},
                                           PipeCase{"Song", "zirko20.mid", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
