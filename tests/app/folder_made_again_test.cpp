// The working folder removed while the program runs (a parent "starting afresh" by hand, a sync tool
// putting the folder back): a folder made again under its name is where the next save goes; with
// none there, the failed save says the folder's whole path.
#include <gtest/gtest.h>

#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "platform/window/message_box.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

using platform::core::MessageBoxesShown;

struct FolderCase {
    const char* name;
    bool madeAgain;
};

class FolderRemoved : public ProgramTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderRemoved, WhileTheProgramRuns) {
    const FolderCase& c = GetParam();
    Start();
    EnterColouringScreen();
    const POINT point = FillablePoint();
    ClickPage(point);
    const std::string folder = fs::canonical(workDir).string();
    fs::remove_all(folder);
    if (c.madeAgain) fs::copy(fs::path(PINTALOO_DATA_DIR), folder, fs::copy_options::recursive);

    Command(IDM_DNARR);
    ASSERT_FALSE(program->Finished());
    if (c.madeAgain) {
        EXPECT_TRUE(MessageBoxesShown().empty());
        LoadPages saved;
        saved.InitPalette();
        ASSERT_EQ(saved.LoadCOL((folder + "/SaveQZ20/p0001.q20").c_str()), 1);
        EXPECT_EQ(saved.Pixel(point.x, point.y), ColourIndex) << "the fill went to the folder made again";
        EXPECT_EQ(PageSequence::Instance().Index(), 1) << "the next page loaded from it";
    } else {
        ASSERT_EQ(MessageBoxesShown().size(), 1u);
        const std::string text = MessageBoxesShown()[0].text;
        EXPECT_NE(text.find("Folder: " + folder + "/SaveQZ20\n"), std::string::npos) << text;
        program->Key(VK_RETURN, '\r');
        Settle();
        fs::create_directories(folder);  // for the end of the test
    }
}

INSTANTIATE_TEST_SUITE_P(, FolderRemoved,
                         ::testing::Values(FolderCase{"AndMadeAgain", true}, FolderCase{"AndGone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
