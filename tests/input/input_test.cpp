// The mouse on the colouring screen: the cursor over the page's edges, and clicks that must not
// start a fill (outline, the colour already there, a click made while a fill runs).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/app_globals.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "platform/headless/program_harness.h"
#include "platform/resource_table.h"
#include "screen/button_layout.h"
#include "tests/support/program_state.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::ProgramHarness;

// Plays mouse moves and clicks into the whole program and reads the result from page pixels, the
// cursor and the number of sounds. SetUp brings the program to the colouring screen with a page
// loaded; the helpers then find screen points by the page's colour indexes. Input is only queued,
// so a test calls WaitIdle before it reads anything, and leaves that call out where two clicks
// must overlap.
class ColouringScreenMouse : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::ResetProgramState();
        platform::headless::ProgramOptions options;
        options.resources = pintaloo_resources;
        options.resourceCount = pintaloo_resource_count;
        options.workDir = ProgramHarness::MakeTempDir();
        // The program works on a copy, so a page coloured by a test cannot change the data the
        // next test starts from.
        fs::copy(fs::path(PINTALOO_DATA_DIR) / "SaveQZ20", fs::path(options.workDir) / "SaveQZ20");
        program = std::make_unique<ProgramHarness>(options);
        program->Start();
        ASSERT_TRUE(program->WaitIdle());
        program->Key(VK_RETURN, '\r');
        ASSERT_TRUE(program->WaitIdle());
        ASSERT_EQ(ScreenState, MainScreen);
        ASSERT_TRUE(LoadPages::Instance().HasPage());
    }
    void TearDown() override {
        // Copied first, as the harness is gone by the time the folder is removed; removing it
        // earlier would take the files from under a running program.
        std::string dir = program->WorkDir();
        program.reset();
        test_support::ResetProgramState();
        fs::remove_all(dir);
    }

    // The page's top left pixel lies at screen (90, 90), so screen (100, 300) is page pixel (10,
    // 210). Nothing is checked here: the caller keeps the point on the page.
    int PageIndexAt(int screenX, int screenY) { return LoadPages::Instance().Pixel(screenX - 90, screenY - 90); }

    // A screen point inside the page whose pixel has the given index, scanning a row.
    bool FindPoint(int index, int row, int* x) {
        for (int sx = 100; sx < 920; ++sx)
            if (PageIndexAt(sx, row) == index) {
                *x = sx;
                return true;
            }
        return false;
    }

    // An unfilled screen point that a fill from (x, y) does not reach.
    bool PointInAnotherArea(int x, int y, POINT* out) {
        const int w = 844, h = 588;
        std::vector<char> reached(static_cast<std::size_t>(w) * h, 0);
        // Walks the area in page coordinates with a stack of its own, as recursion could go nearly
        // 500,000 calls deep on 844 by 588 pixels. Only the outline stops it, so pixels that are
        // already coloured count as reached too.
        std::vector<POINT> stack{{x - 90, y - 90}};
        while (!stack.empty()) {
            POINT p = stack.back();
            stack.pop_back();
            // Must come before the lookup below, since neighbours are pushed without a check and
            // may lie one pixel off the page.
            if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) continue;
            char& seen = reached[static_cast<std::size_t>(p.y) * w + p.x];
            if (seen || LoadPages::Instance().Pixel(p.x, p.y) == kOutlineIndex) continue;
            seen = 1;
            stack.push_back({p.x + 1, p.y});
            stack.push_back({p.x - 1, p.y});
            stack.push_back({p.x, p.y + 1});
            stack.push_back({p.x, p.y - 1});
        }
        // Only the lower right quarter is searched, from (422, 294) on, so false means no suitable
        // point there, not none on the page.
        for (int py = h / 2; py < h; ++py)
            for (int px = w / 2; px < w; ++px)
                if (!reached[static_cast<std::size_t>(py) * w + px] && LoadPages::Instance().Pixel(px, py) == kUnfilledIndex) {
                    *out = POINT{px + 90, py + 90};
                    return true;
                }
        return false;
    }

    std::size_t SoundsPlayed() { return program->Host().Sounds().Records().size(); }

    std::unique_ptr<ProgramHarness> program;
};

struct CursorCase {
    int x;
    int y;
    bool edit;
};

// Also supplies the test names, such as EditAt90x300, so it may print only letters, digits and
// underscores and must differ for each case.
void PrintTo(const CursorCase& c, std::ostream* os) { *os << (c.edit ? "Edit" : "Arrow") << "At" << c.x << "x" << c.y; }

class CursorOverPageEdges : public ColouringScreenMouse, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorOverPageEdges, EditCursorExactlyOverThePage) {
    program->MouseMove(GetParam().x, GetParam().y);
    ASSERT_TRUE(program->WaitIdle());
    EXPECT_EQ(CurrentCursor, GetParam().edit ? EditCursor : ArrowCursor);
    EXPECT_EQ(program->Host().CursorShown(), GetParam().edit ? "image" : "arrow");
}

// Pairs on both sides of each edge: the last column is 90 + 844 - 1 = 933 and the last row 90 +
// 588 - 1 = 677.
INSTANTIATE_TEST_SUITE_P(Edges, CursorOverPageEdges,
                         ::testing::Values(CursorCase{89, 300, false}, CursorCase{90, 300, true},
                                           CursorCase{933, 300, true}, CursorCase{934, 300, false},
                                           CursorCase{500, 89, false}, CursorCase{500, 90, true},
                                           CursorCase{500, 677, true}, CursorCase{500, 678, false}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST_F(ColouringScreenMouse, ClickOnOutlineOrOnTheSameColourDoesNothing) {
    int outlineX = 0, areaX = 0;
    const int row = 300;
    ASSERT_TRUE(FindPoint(kOutlineIndex, row, &outlineX));
    ASSERT_TRUE(FindPoint(kUnfilledIndex, row, &areaX));

    std::size_t before = SoundsPlayed();
    int marker = LoadPages::Instance().IsCleared();
    program->Click(outlineX, row);
    ASSERT_TRUE(program->WaitIdle());
    EXPECT_EQ(SoundsPlayed(), before);
    EXPECT_EQ(PageIndexAt(outlineX, row), kOutlineIndex);
    EXPECT_EQ(LoadPages::Instance().IsCleared(), marker);

    program->Click(areaX, row);
    ASSERT_TRUE(program->WaitIdle());
    EXPECT_EQ(PageIndexAt(areaX, row), ColourIndex);
    // A new baseline, because the fill itself makes sounds; the repeated click must add none to
    // it.
    std::size_t afterFill = SoundsPlayed();
    EXPECT_GT(afterFill, before);
    EXPECT_EQ(LoadPages::Instance().IsCleared(), 0);

    // Again with the colour it has now: refused before any sound or busy cursor.
    program->Click(areaX, row);
    ASSERT_TRUE(program->WaitIdle());
    EXPECT_EQ(SoundsPlayed(), afterFill);
    EXPECT_EQ(CurrentCursor, EditCursor);
}

TEST_F(ColouringScreenMouse, AClickMadeWhileAFillRunsIsDropped) {
    // The big background area takes many frames, so the second click arrives during the fill.
    int first = 0;
    ASSERT_TRUE(FindPoint(kUnfilledIndex, 100, &first));
    POINT second{};
    // The second point has to lie outside the first area, or the first fill would colour it and a
    // dropped click would look like one that worked.
    ASSERT_TRUE(PointInAnotherArea(first, 100, &second));
    program->Click(first, 100);
    program->Click(second.x, second.y);
    ASSERT_TRUE(program->WaitIdle());
    ASSERT_EQ(PageIndexAt(first, 100), ColourIndex);
    // Read once the program is idle, so this also rules out a click that was kept and carried out
    // after the fill.
    EXPECT_EQ(PageIndexAt(second.x, second.y), kUnfilledIndex);
    EXPECT_EQ(CurrentCursor, EditCursor);
    // Once the fill is over, the same click works.
    program->Click(second.x, second.y);
    ASSERT_TRUE(program->WaitIdle());
    EXPECT_EQ(PageIndexAt(second.x, second.y), ColourIndex);
}

}  // namespace
