// WM_QUERYENDSESSION (the session may end: Windows before a logout, the browser when the tab is
// hidden or closed) keeps the child's colouring at once, without a box, and the program goes on;
// WM_ENDSESSION with FALSE afterwards changes nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "app/app.h"
#include "app/app_globals.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "platform/platform.h"
#include "platform/window/message_box.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "screen/dialogs.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

using platform::core::MessageBoxesShown;

enum class Place { Intro, ColouringScreen, SaveRefused, DuringAFill };

struct QueryCase {
    const char* name;
    Place place;
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

// Asks from inside the program, as a sent message arrives, at the third frame of a fill.
struct QueryAtFrame {
    int frames = 0;
    LRESULT answer = -1;
};

void QueryAtThirdFrame(void* context, int, int) {
    auto* q = static_cast<QueryAtFrame*>(context);
    if (++q->frames == 3) q->answer = SendMessageA(MainWindow, WM_QUERYENDSESSION, 0, 0);
}

class SessionQuery : public ProgramTest, public ::testing::WithParamInterface<QueryCase> {
protected:
    void TearDown() override {
        platform::FailFileWritesAfter(-1);
        ProgramTest::TearDown();
    }
};

TEST_P(SessionQuery, SavesThePageWithoutABoxAndGoesOn) {
    const QueryCase& c = GetParam();
    Start();
    const std::vector<char> pristine = Bytes(PageFile(0));
    ASSERT_FALSE(pristine.empty());
    QueryAtFrame atFrame;
    if (c.place != Place::Intro) EnterColouringScreen();
    if (c.place == Place::ColouringScreen || c.place == Place::SaveRefused) ClickPage(FillablePoint());
    if (c.place == Place::DuringAFill) {
        // A page of one open area: a fill of about three seconds.
        LoadPages& pages = LoadPages::Instance();
        for (int y = 0; y < pages.Height(); ++y)
            for (int x = 0; x < pages.Width(); ++x) pages.Pixel(x, y) = kUnfilledIndex;
        FloodOptions options;
        options.frameObserver = QueryAtThirdFrame;
        options.observerContext = &atFrame;
        pages.SetFloodOptions(options);
        program->Click(90 + 10, 90 + 10);
        Settle();
        ASSERT_GE(atFrame.frames, 3) << "the fill never reached its third frame";
        EXPECT_EQ(atFrame.answer, TRUE);
    } else {
        if (c.place == Place::SaveRefused) platform::FailFileWritesAfter(0);
        Post(WM_QUERYENDSESSION, 0);
    }
    Post(WM_ENDSESSION, FALSE);

    EXPECT_FALSE(program->Finished()) << "the program ended";
    EXPECT_TRUE(MessageBoxesShown().empty()) << "a box would wait for somebody who may be gone";
    EXPECT_EQ(InputLocked, 0) << "the ending screen came up";
    switch (c.place) {
    case Place::Intro:
        EXPECT_EQ(Bytes(PageFile(0)), pristine) << "no page was open";
        EXPECT_NE(ScreenState, MainScreen);
        break;
    case Place::SaveRefused:
        EXPECT_EQ(Bytes(PageFile(0)), pristine) << "the old page stays";
        break;
    case Place::ColouringScreen: {
        EXPECT_NE(Bytes(PageFile(0)), pristine) << "the colouring did not reach the page file";
        LoadPages saved;
        ASSERT_EQ(saved.LoadCOL(PageFile(0).c_str()), 1);
        LoadPages& shown = LoadPages::Instance();
        int differ = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x) differ += saved.Pixel(x, y) != shown.Pixel(x, y);
        EXPECT_EQ(differ, 0) << "the file is not the page on screen";
        break;
    }
    case Place::DuringAFill: {
        // The file holds the page as it was at that frame: a whole page file, partly filled.
        LoadPages saved;
        ASSERT_EQ(saved.LoadCOL(PageFile(0).c_str()), 1) << "the page saved in the middle of a fill does not load";
        int filled = 0, unfilled = 0;
        for (int y = 0; y < saved.Height(); ++y)
            for (int x = 0; x < saved.Width(); ++x) {
                filled += saved.Pixel(x, y) == ColourIndex;
                unfilled += saved.Pixel(x, y) == kUnfilledIndex;
            }
        EXPECT_GT(filled, 0);
        EXPECT_GT(unfilled, 0) << "the fill was not in the middle";
        // And the fill went on to the end, on the page and on screen.
        LoadPages& shown = LoadPages::Instance();
        for (int y = 0; y < shown.Height(); y += 37)
            for (int x = 0; x < shown.Width(); x += 41) ASSERT_EQ(shown.Pixel(x, y), ColourIndex) << x << "," << y;
        EXPECT_EQ(PageAreaMismatches(), 0);
        break;
    }
    }
    if (c.place == Place::Intro) return;
    // Going on: the colouring screen still takes a page move. A save that fails there is the first
    // one a parent is told of: the quiet one before does not use up the box.
    ASSERT_EQ(ScreenState, MainScreen);
    Command(IDM_DNARR);
    EXPECT_FALSE(program->Finished());
    EXPECT_EQ(MessageBoxesShown().size(), c.place == Place::SaveRefused ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(, SessionQuery,
                         ::testing::Values(QueryCase{"OnTheIntro", Place::Intro},
                                           QueryCase{"OnTheColouringScreen", Place::ColouringScreen},
                                           QueryCase{"WhenTheSaveIsRefused", Place::SaveRefused},
                                           QueryCase{"DuringAFill", Place::DuringAFill}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
