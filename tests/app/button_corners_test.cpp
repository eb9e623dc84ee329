// Every button is where the layout puts it: a click just inside each of its four corners runs its
// command. The places are written out here again, so a wrong row in the program's table shows too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/page_sequence.h"
#include "pages/load_pages.h"
#include "screen/button_layout.h"
#include "screen/command_ids.h"
#include "screen/dialogs.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

// Which button table a row number counts in; row 3 is Clear among the commands but the fourth
// button among the families.
enum class Table { Command, Family, Shade };
// The order matters: AllCorners casts 0 to 3 to this type and uses the same numbers to pick the
// corner's name.
enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

// Left, top and size in pixels. The right and bottom edges, x + width and y + height, lie just
// outside the button.
struct Place {
    int x, y, width, height;
};

// Command rows 0 to 6 (OK, Quit, Print, Clear, Info, Up, Down).
constexpr Place kCommandPlaces[7] = {{448, 533, 128, 64}, {6, 13, 128, 64},  {447, 15, 64, 60}, {513, 15, 64, 60},
                                     {890, 13, 128, 64},  {343, 694, 64, 60}, {617, 694, 64, 60}};
// Left edges only, as the families share one top and size. They are 74 apart, with a wider gap
// between the fourth and fifth.
constexpr int kFamilyX[8] = {144, 218, 292, 366, 597, 671, 745, 819};
// Down the left edge, along the bottom either side of the middle, up the right edge.
constexpr POINT kShadeAt[28] = {{15, 109},  {15, 174},  {15, 239},  {15, 304},  {15, 369},  {15, 434},  {15, 499},
                                {15, 564},  {15, 629},  {15, 694},  {80, 694},  {145, 694}, {210, 694}, {275, 694},
                                {689, 694}, {754, 694}, {819, 694}, {884, 694}, {949, 694}, {949, 629}, {949, 564},
                                {949, 499}, {949, 434}, {949, 369}, {949, 304}, {949, 239}, {949, 174}, {949, 109}};

// One click to try. The name is a std::string because it is put together at run time, as in
// Shade10BottomLeft.
struct CornerCase {
    std::string name;
    Table table;
    int row;
    Corner corner;
};

// The expected place, read only from the tables above. Shade row 10, for instance, gives 80, 694
// with a size of 64 by 64.
Place PlaceOf(const CornerCase& c) {
    switch (c.table) {
    case Table::Command: return kCommandPlaces[c.row];
    case Table::Family: return Place{kFamilyX[c.row], 12, 60, 65};
    case Table::Shade: break;
    }
    return Place{kShadeAt[c.row].x, kShadeAt[c.row].y, 64, 64};
}

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.name; }

// The program's own record for the same row. The test takes only the command id from it, never the
// position: clicking where the record says would hide a wrong record. Both sets of tables must
// therefore list the buttons in the same order.
const ControlRecord& RecordOf(const CornerCase& c) {
    switch (c.table) {
    case Table::Command: return CommandButtons[c.row];
    case Table::Family: return FamilyButtons[c.row];
    case Table::Shade: break;
    }
    return ShadeButtons[c.row];
}

// Gives the outermost pixel still inside the button, hence the 1 taken off at the right and
// bottom. OK at 448, 533 with a size of 128 by 64 has its bottom right corner at 575, 596; one
// pixel further would miss it.
POINT CornerOf(const Place& r, Corner corner) {
    const bool right = corner == Corner::TopRight || corner == Corner::BottomRight;
    const bool bottom = corner == Corner::BottomLeft || corner == Corner::BottomRight;
    return POINT{right ? r.x + r.width - 1 : r.x, bottom ? r.y + r.height - 1 : r.y};
}

// Builds four cases for each button: 6 commands, 8 families and 28 shades make 168. It reads only
// constants of this test, so it can run while the tests are being registered, before a program is
// started.
std::vector<CornerCase> AllCorners() {
    // The Print button is left out: its command has nothing to show until the print job lands.
    const char* commandNames[] = {"Ok", "Quit", nullptr, "Clear", "Info", "Up", "Down"};
    const char* cornerNames[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    std::vector<CornerCase> cases;
    auto add = [&](const std::string& name, Table table, int row) {
        for (int corner = 0; corner < 4; ++corner)
            cases.push_back(CornerCase{name + cornerNames[corner], table, row, static_cast<Corner>(corner)});
    };
    // A null name skips the row but still counts it, so the rows after it keep their numbers in
    // both command tables.
    for (int row = 0; row < 7; ++row)
        if (commandNames[row]) add(commandNames[row], Table::Command, row);
    for (int f = 0; f < 8; ++f) add("Family" + std::to_string(f), Table::Family, f);
    for (int s = 0; s < 28; ++s) add("Shade" + std::to_string(s), Table::Shade, s);
    return cases;
}

class ButtonCorners : public ProgramTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(ButtonCorners, AClickInsideEachCornerRunsTheCommand) {
    const CornerCase& c = GetParam();
    const ControlRecord& button = RecordOf(c);
    const POINT at = CornerOf(PlaceOf(c), c.corner);
    Start();
    // OK belongs to the intro, so it is clicked before EnterColouringScreen, which would already
    // have left that screen.
    if (button.id == IDM_OK) {
        program->Click(at.x, at.y);
        Settle();
        EXPECT_EQ(ScreenState, MainScreen) << "OK left the intro";
        return;
    }
    EnterColouringScreen();
    // Make the command's effect visible: another selection first, something to clear.
    if (c.table == Table::Family && CurrentFamilyId == button.id) Command(button.id == IDM_FAMILY0 ? IDM_FAMILY0 + 1 : IDM_FAMILY0);
    // The shade gets the same treatment as the family: if it were already selected, the check
    // would pass even when the click missed. Any other id serves, so the first shade is used
    // unless it is the one under test, and then the second.
    if (c.table == Table::Shade && CurrentShadeId == button.id) Command(button.id == IDM_SHADE0 ? IDM_SHADE0 + 1 : IDM_SHADE0);
    if (button.id == IDM_CLEAR) {
        ClickPage(FillablePoint());
        ASSERT_FALSE(LoadPages::Instance().IsCleared());
    }
    // Up and Down are judged by the index they reach from the first page: Up wraps round to the
    // last one, Down goes to 1.
    ASSERT_EQ(PageSequence::Instance().Index(), 0);

    program->Click(at.x, at.y);
    Settle();

    // A family or shade is checked by its selected id alone. Only the commands go on to the second
    // switch, since each has an effect of its own.
    switch (c.table) {
    case Table::Family:
        EXPECT_EQ(CurrentFamilyId, button.id);
        return;
    case Table::Shade:
        EXPECT_EQ(CurrentShadeId, button.id);
        return;
    case Table::Command:
        break;
    }
    switch (button.id) {
    case IDM_QUIT:
        EXPECT_EQ(InputLocked, 1) << "the ending screen is up";
        break;
    case IDM_CLEAR:
        EXPECT_TRUE(LoadPages::Instance().IsCleared());
        break;
    case IDM_INFO:
        EXPECT_FALSE(IsWindowEnabled(MainWindow)) << "the About screen is up";
        break;
    case IDM_UPARR:
        EXPECT_EQ(PageSequence::Instance().Index(), kPageCount - 1);
        break;
    case IDM_DNARR:
        EXPECT_EQ(PageSequence::Instance().Index(), 1);
        break;
    // A command that is given a name in AllCorners but no check here fails instead of passing
    // untested.
    default:
        ADD_FAILURE() << "no check for command " << button.id;
    }
}

INSTANTIATE_TEST_SUITE_P(, ButtonCorners, ::testing::ValuesIn(AllCorners()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace app_test
