// The family and shade commands: the colour they select, their sound and the buttons they redraw.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/app_globals.h"
#include "platform/window/screen.h"
#include "screen/button_layout.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

// Commands to give in order, and the selection they must end in. In these cases shadeBase is 28
// for each family after 2000, and colour adds the shade's position counted from 1: family 2003
// gives 84, and shade 2010, the third, gives 87.
struct SelectionCase {
    const char* name;
    std::vector<WPARAM> commands;
    int family;
    int shade;
    int shadeBase;
    int colour;
};

void PrintTo(const SelectionCase& c, std::ostream* os) { *os << c.name; }

class ColourSelection : public ProgramTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(ColourSelection, SetsTheColourAndSoundsOncePerCommand) {
    const SelectionCase& c = GetParam();
    Start();
    EnterColouringScreen();
    ForgetSounds();
    // With an empty list nothing is sent, so AtStart checks the selection the program begins with
    // and expects no sound.
    for (WPARAM command : c.commands) Command(command);

    EXPECT_EQ(CurrentFamilyId, c.family);
    EXPECT_EQ(CurrentShadeId, c.shade);
    EXPECT_EQ(ShadeBase, c.shadeBase);
    EXPECT_EQ(ColourIndex, c.colour);
    // A command that selects what is already selected must sound too. Together with the total
    // below, this rules out a sound of another number.
    EXPECT_EQ(Plays(38), static_cast<int>(c.commands.size()));
    EXPECT_EQ(SoundsPlayed().size(), c.commands.size()) << "no other sound";
}

// The order of family and shade must not matter, since a new family keeps the shade's position.
// The last case puts a value in the high word of wParam, which must not change which command is
// run.
INSTANTIATE_TEST_SUITE_P(
    , ColourSelection,
    ::testing::Values(SelectionCase{"AtStart", {}, 2001, 2008, 28, 29},
                      SelectionCase{"FamilyThenShade", {2003, 2010}, 2003, 2010, 84, 87},
                      SelectionCase{"ShadeThenFamilyKeepsTheShadePosition", {2010, 2003}, 2003, 2010, 84, 87},
                      SelectionCase{"LastFamilyLastShade", {2007, 2035}, 2007, 2035, 196, 224},
                      SelectionCase{"FirstFamilyFirstShade", {2035, 2000, 2008}, 2000, 2008, 0, 1},
                      SelectionCase{"SameFamilyAgain", {2001}, 2001, 2008, 28, 29},
                      SelectionCase{"SameShadeAgain", {2008}, 2001, 2008, 28, 29},
                      SelectionCase{"NotificationCodeIsNotLookedAt",
                                    {MAKEWPARAM(2003, 1), MAKEWPARAM(2010, 5)}, 2003, 2010, 84, 87}),
    [](const auto& info) { return std::string(info.param.name); });

// A colour no button face or page holds, painted over parts of the screen to see which are drawn again.
constexpr std::uint32_t kMark = 0x00FE01FD;

// A rectangle in screen pixels; x + width and y + height lie just outside it.
struct Area {
    int x, y, width, height;
};

Area AreaOf(const ControlRecord& button) { return Area{button.x, button.y, button.width, button.height}; }
// A piece of the page well away from the buttons, to catch a command that repaints more than it
// should.
const Area kPagePatch{400, 300, 40, 40};

// Writes straight into the screen's pixels, so the mark stays until something is drawn over it.
void Mark(const Area& a) {
    platform::core::Surface& screen = platform::core::Screen();
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) screen.Row(y)[x] = kMark;
}

// Zero means that every pixel was drawn over, and width times height that none was. A partly
// redrawn area gives a number in between and fails either check.
int MarkedPixels(const Area& a) {
    const platform::core::Surface& screen = platform::core::Screen();
    int count = 0;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) count += screen.Row(y)[x] == kMark;
    return count;
}

// Takes the pixels row by row, so two copies of the same area are equal only if the picture is.
std::vector<std::uint32_t> Copy(const Area& a) {
    std::vector<std::uint32_t> pixels;
    const platform::core::Surface& screen = platform::core::Screen();
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x) pixels.push_back(screen.Row(y)[x]);
    return pixels;
}

// What one command must draw again and what it must leave alone, by table row. A row in no list is
// not checked, such as row 5, the newly chosen family, in OtherFamily.
struct RedrawCase {
    const char* name;
    WPARAM command;
    std::vector<int> familiesRedrawn;  // rows
    // When true, all shade rows are added to shadesRedrawnRows, so a case needs to fill in only
    // one of the two.
    bool shadesRedrawn;                // all 28
    std::vector<int> shadesRedrawnRows;
    std::vector<int> familiesKept;
    std::vector<int> shadesKept;
    bool facesAsBefore;  // the selection did not change, so the redrawn faces are the old ones
};

void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

class SelectionRedraw : public ProgramTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(SelectionRedraw, RedrawsOnlyTheButtonsConcerned) {
    const RedrawCase& c = GetParam();
    Start();
    EnterColouringScreen();
    program->MouseMove(500, 400);  // the pointer rests over the page, as a child's would
    Settle();
    std::vector<std::vector<std::uint32_t>> familyFaces;
    // The faces must be copied before the marking starts, or the comparison below would be made
    // with marked pixels.
    for (const ControlRecord& button : FamilyButtons) familyFaces.push_back(Copy(AreaOf(button)));
    for (const ControlRecord& button : FamilyButtons) Mark(AreaOf(button));
    for (const ControlRecord& button : ShadeButtons) Mark(AreaOf(button));
    Mark(kPagePatch);
    // Drops the sounds made on the way here, so the single sound expected at the end is the
    // command's own.
    ForgetSounds();

    Command(c.command);

    for (int row : c.familiesRedrawn) {
        EXPECT_EQ(MarkedPixels(AreaOf(FamilyButtons[row])), 0) << "family " << row << " not redrawn";
        // The absence of marks shows only that something was drawn. When the selection stays the
        // same, the picture must also match the earlier one exactly.
        if (c.facesAsBefore) {
            EXPECT_EQ(Copy(AreaOf(FamilyButtons[row])), familyFaces[row]) << "family " << row;
        }
    }
    for (int row : c.familiesKept) {
        const Area a = AreaOf(FamilyButtons[row]);
        EXPECT_EQ(MarkedPixels(a), a.width * a.height) << "family " << row << " drawn again";
    }
    // A copy, because the case itself is const and the full range of rows may have to be added.
    std::vector<int> shadesRedrawn = c.shadesRedrawnRows;
    if (c.shadesRedrawn)
        for (int row = 0; row < ShadeButtonCount; ++row) shadesRedrawn.push_back(row);
    for (int row : shadesRedrawn) EXPECT_EQ(MarkedPixels(AreaOf(ShadeButtons[row])), 0) << "shade " << row << " not redrawn";
    for (int row : c.shadesKept) {
        const Area a = AreaOf(ShadeButtons[row]);
        EXPECT_EQ(MarkedPixels(a), a.width * a.height) << "shade " << row << " drawn again";
    }
    EXPECT_EQ(MarkedPixels(kPagePatch), kPagePatch.width * kPagePatch.height) << "the page is never redrawn";
    EXPECT_EQ(Plays(38), 1);
}

// The program starts with family 2001 and shade 2008, which are row 1 and row 0. A family command
// redraws the family selected before it and all the shades, while a shade command redraws the
// shade selected before it and no family listed here.
INSTANTIATE_TEST_SUITE_P(, SelectionRedraw,
                         ::testing::Values(RedrawCase{"SameFamilyAgain", 2001, {1}, true, {}, {0, 2, 7}, {}, true},
                                           RedrawCase{"OtherFamily", 2005, {1}, true, {}, {0, 2, 7}, {}, false},
                                           RedrawCase{"OtherShade", 2012, {}, false, {0}, {0, 1, 4}, {1, 5, 27}, false},
                                           RedrawCase{"SameShadeAgain", 2008, {}, false, {0}, {0, 1}, {1, 4, 27}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_test
