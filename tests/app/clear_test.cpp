// Clear acts only when something was filled since the page was last cleared, also across a save.
#include <gtest/gtest.h>

#include <string>

#include "app/app_globals.h"
#include "pages/load_pages.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

// Counting this sound tells how often Clear really acted, which the page alone cannot show once it
// is cleared.
constexpr int kClearSound = 37;
constexpr BYTE kUnfilled = 225;

// The steps run from left to right on a freshly started program, and the string also serves as the
// test's name.
struct ClearCase {
    const char* steps;  // F fill, C clear, D next page, U previous page
    int clearsActed;
};

void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.steps; }

class Clear : public ProgramTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(Clear, ActsOnlyWhenThePageIsNotMarkedCleared) {
    const ClearCase& c = GetParam();
    Start();
    EnterColouringScreen();
    ForgetSounds();
    // Negative until the first F, so a C before any fill has no point to check. Afterwards it
    // holds the latest filled point.
    POINT filled{-1, -1};
    for (char step : std::string(c.steps)) {
        SCOPED_TRACE(step);
        switch (step) {
        case 'F':
            filled = FillablePoint();
            ClickPage(filled);
            ASSERT_EQ(LoadPages::Instance().Pixel(filled.x, filled.y), ColourIndex);
            break;
        case 'C': {
            const int soundsBefore = static_cast<int>(SoundsPlayed().size());
            // Read before the command, because Clear leaves the mark set whether it acted or was
            // skipped.
            const bool marked = LoadPages::Instance().IsCleared() != 0;
            Command(IDM_CLEAR);
            EXPECT_TRUE(LoadPages::Instance().IsCleared());
            if (marked) {
                EXPECT_EQ(static_cast<int>(SoundsPlayed().size()), soundsBefore) << "a skipped Clear is silent";
                EXPECT_EQ(CurrentCursor, EditCursor) << "a skipped Clear shows no wait cursor";
            }
            // The point belongs to the page it was filled on, so a sequence that turns the page
            // must come back before its next C. FCDUC does: its last C looks at the page after it
            // was left and reached again.
            if (filled.x >= 0) {
                EXPECT_EQ(LoadPages::Instance().Pixel(filled.x, filled.y), kUnfilled);
            }
            break;
        }
        case 'D':
            Command(IDM_DNARR);
            break;
        case 'U':
            Command(IDM_UPARR);
            break;
        }
    }
    // In FCDUC the mark survives leaving the page and returning, so the second Clear is skipped
    // and the count stays 1. In FCDUFC the new fill removes the mark and the count becomes 2.
    EXPECT_EQ(Plays(kClearSound), c.clearsActed);
}

INSTANTIATE_TEST_SUITE_P(, Clear,
                         ::testing::Values(ClearCase{"FC", 1}, ClearCase{"FCC", 1}, ClearCase{"FCFC", 2},
                                           ClearCase{"FCDUC", 1}, ClearCase{"FCDUFC", 2}),
                         [](const auto& info) { return std::string(info.param.steps); });

}  // namespace
}  // namespace app_test
