// The page on screen reaches its file within 2 s of each change, without a page move or Quit: a
// crash right after a fill or a Clear keeps it. A failed save of this kind is said once, as any.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/page_autosave.h"
#include "app/page_sequence.h"
#include "diag/log.h"
#include "pages/load_pages.h"
#include "platform/window/message_box.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

using platform::core::MessageBoxesShown;

class Autosave : public ProgramTest {
protected:
    void TearDown() override {
        platform::FailFileWritesAfter(-1);
        ProgramTest::TearDown();
    }
    // The page file of the current page, read into a second page object as the next start reads it.
    BYTE FilePixel(POINT point) {
        LoadPages fromFile;
        fromFile.InitPalette();
        EXPECT_EQ(fromFile.LoadCOL(PageFile(PageSequence::Instance().Index()).c_str()), 1);
        return fromFile.HasPage() ? fromFile.Pixel(point.x, point.y) : 0;
    }
    void Wait(std::uint64_t ms) {
        program->Advance(ms);
        Settle();
    }
};

enum class Change { Fill, Clear, Undo };

struct AutosaveCase {
    const char* name;
    Change change;
    std::uint64_t waitMs;
    bool saved;
};

class AutosaveAfter : public Autosave, public ::testing::WithParamInterface<AutosaveCase> {};

TEST_P(AutosaveAfter, AChangeIsOnDiskWithinTwoSeconds) {
    const AutosaveCase& c = GetParam();
    Start();
    EnterColouringScreen();
    const POINT point = FillablePoint();
    const BYTE unfilled = LoadPages::Instance().Pixel(point.x, point.y);
    if (c.change != Change::Fill) {
        ClickPage(point);
        Command(IDM_DNARR);  // saves the fill
        Command(IDM_UPARR);
        ASSERT_EQ(FilePixel(point), ColourIndex);
        if (c.change == Change::Clear) Command(IDM_CLEAR);
        else Command(IDM_UNDO);
    } else {
        ClickPage(point);
    }
    const BYTE onScreen = LoadPages::Instance().Pixel(point.x, point.y);
    ASSERT_EQ(onScreen, c.change == Change::Fill ? ColourIndex : 225);
    Wait(c.waitMs);
    EXPECT_EQ(FilePixel(point), c.saved ? onScreen : unfilled);
    EXPECT_TRUE(MessageBoxesShown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    , AutosaveAfter,
    ::testing::Values(AutosaveCase{"AFill", Change::Fill, 2000, true},
                      AutosaveCase{"AClear", Change::Clear, 2000, true},
                      AutosaveCase{"AnUndo", Change::Undo, 2000, true},
                      // A run of fills is written once, when it has settled, not once each.
                      AutosaveCase{"AFillNotYetSettled", Change::Fill, kAutosaveDelayMs / 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Autosave, AFailedSaveIsShownOnceAndNotRetriedUntilTheNextChange) {
    Start();
    EnterColouringScreen();
    OpenLog();
    ClickPage(FillablePoint());
    platform::FailFileWritesAfter(0);
    Wait(2000);
    ASSERT_EQ(MessageBoxesShown().size(), 1u);
    EXPECT_NE(MessageBoxesShown()[0].text.find("could not be saved"), std::string::npos);
    program->Key(VK_RETURN, '\r');
    Settle();
    Wait(5000);
    ClickPage(FillablePoint());
    Wait(2000);
    EXPECT_EQ(MessageBoxesShown().size(), 1u) << "shown once a run";
    platform::FailFileWritesAfter(-1);
    const POINT point = FillablePoint();
    ClickPage(point);
    Wait(2000);
    EXPECT_EQ(FilePixel(point), ColourIndex) << "the next change is saved again";
}

}  // namespace
}  // namespace app_test
