// The print dialog in the headless program: which destination it opens on, how keys and the mouse
// choose, and what it leaves behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/app_globals.h"
#include "platform/print/print_dialog_layout.h"
#include "tests/print/print_fixture.h"

namespace print_test {
namespace {

namespace layout = platform::print::layout;
// Pixels are compared with these values whole, top byte included, so a sample has to hit plain
// background.
constexpr std::uint32_t kChosenRow = 0x00FFA41B;
constexpr std::uint32_t kOtherRow = 0x00FFFFFF;

// The queue's two names are the same here, so the name a document is expected under can be read
// straight from the case.
RecordingPrinters::Entry Queue(const char* name, bool isDefault) { return {{name, name, isDefault}, kA4}; }

struct ChoiceCase {
    const char* name;
    std::vector<RecordingPrinters::Entry> printers;
    std::vector<UINT> keys;  // pressed in the dialog before Enter
    std::string printer;     // where the document went; "" for the PDF file
};

// googletest finds this overload by the argument's type and prints the case's name in place of its
// raw bytes.
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class DialogChoice : public PrintTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DialogChoice, EnterPrintsOnTheChosenDestination) {
    const ChoiceCase& c = GetParam();
    // The printers have to be handed over before the dialog opens, as the default among them
    // decides the row it starts on.
    StartWith(c.printers);
    OpenDialog();
    for (UINT key : c.keys) Press(key);
    Press(VK_RETURN);
    const std::vector<Document> documents = Printers().Documents();
    // Exactly one document shows that Enter printed, and printed once.
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].printer, c.printer);
    EXPECT_EQ(documents[0].pages.size(), 1u);
}

// The PDF file comes after the last printer, which gives the expected rows. With one printer, the
// first Down moves from row 0 to the PDF file in row 1 and two more stay there. With six printers,
// five Downs lead from "a" to "f", one short of the PDF file. The case names become parts of test
// names, so they hold only letters and digits and must differ.
INSTANTIATE_TEST_SUITE_P(
    , DialogChoice,
    ::testing::Values(
        ChoiceCase{"NoPrinterMeansThePdfFile", {}, {}, ""},
        ChoiceCase{"TheDefaultPrinterIsChosen", {Queue("first", false), Queue("second", true)}, {}, "second"},
        ChoiceCase{"NoDefaultMeansThePdfFile", {Queue("first", false), Queue("second", false)}, {}, ""},
        ChoiceCase{"DownChoosesTheNext", {Queue("first", true), Queue("second", false)}, {VK_DOWN}, "second"},
        ChoiceCase{"UpChoosesTheOneBefore", {Queue("first", false), Queue("second", true)}, {VK_UP}, "first"},
        ChoiceCase{"UpStopsAtTheTop", {Queue("first", true)}, {VK_UP, VK_UP}, "first"},
        ChoiceCase{"DownStopsAtThePdfFile", {Queue("first", true)}, {VK_DOWN, VK_DOWN, VK_DOWN}, ""},
        ChoiceCase{"ALongListScrolls",
                   {Queue("a", true), Queue("b", false), Queue("c", false), Queue("d", false), Queue("e", false),
                    Queue("f", false)},
                   {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN},
                   "f"}),
    [](const auto& info) { return std::string(info.param.name); });

class PrintDialog : public PrintTest {
protected:
    // Presses and releases at the rectangle's centre, then lets the program deal with it, so the
    // next check sees the result.
    void Click(const RECT& r) { program->Click((r.left + r.right) / 2, (r.top + r.bottom) / 2); Settle(); }
    // The row is counted from the top of the visible list, not among all destinations, so the two
    // differ once the list is scrolled. The sample lies near the left edge and 8 pixels below the
    // middle.
    std::uint32_t RowColour(int row) const {
        const RECT r = layout::Row(row);
        return program->Pixel(r.left + 12, (r.top + r.bottom) / 2 + 8);
    }
};

TEST_F(PrintDialog, CoversTheScreenWithTheMainWindowDisabledAndShowsTheChoice) {
    StartWith({Queue("first", false), Queue("second", true)});
    OpenDialog();
    // The main window is disabled for as long as the dialog is up, so the tests here use this to
    // tell whether it has closed.
    EXPECT_FALSE(IsWindowEnabled(MainWindow));
    EXPECT_EQ(RowColour(0), kOtherRow);
    EXPECT_EQ(RowColour(1), kChosenRow);
    EXPECT_EQ(RowColour(2), kOtherRow);  // the PDF file
    EXPECT_EQ(program->Pixel(layout::kLandscape.left + 12, layout::kLandscape.bottom - 12), kChosenRow)
        << "landscape is preset";
    Press(VK_DOWN);
    // Both rows are checked, so a second row lit without the first going out would fail.
    EXPECT_EQ(RowColour(1), kOtherRow);
    EXPECT_EQ(RowColour(2), kChosenRow);
    Press(VK_ESCAPE);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
}

TEST_F(PrintDialog, TheMouseChoosesAndPrints) {
    StartWith({Queue("first", true)});
    OpenDialog();
    // With one printer, row 1 is the PDF file. The dialog opens on "first", so the empty printer
    // name below can only come from this click.
    Click(layout::Row(1));
    Click(layout::kPrint);
    const std::vector<Document> documents = Printers().Documents();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].printer, "");
}

TEST_F(PrintDialog, TheMouseScrollsALongListAndChoosesFromIt) {
    StartWith({Queue("a", true), Queue("b", false), Queue("c", false), Queue("d", false), Queue("e", false)});
    OpenDialog();
    // A small area at the right end of the list, level with the mark for more rows below.
    const RECT below{layout::kListRight - 40, layout::kMoreBelowY, layout::kListRight, layout::kMoreBelowY + 20};
    Click(below);
    Click(below);
    // Five printers and the PDF file make six destinations. Two clicks have moved the list on by
    // two, so the visible row 3 holds index 2 + 3 = 5, the last one.
    Click(layout::Row(3));  // the sixth destination: the PDF file
    Click(layout::kPrint);
    const std::vector<Document> documents = Printers().Documents();
    ASSERT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents[0].printer, "");
}

TEST_F(PrintDialog, CancelWithTheMouseAndSlidingOffPrintDoNothing) {
    StartWith({Queue("first", true)});
    OpenDialog();
    const RECT print = layout::kPrint;
    program->MouseMove(print.left + 20, print.top + 20);
    // The press and the release are sent apart because Click does both at one point. Letting go 60
    // pixels below the button must not count as a press of Print.
    program->MouseDown(print.left + 20, print.top + 20);
    program->MouseMove(print.left + 20, print.bottom + 60);
    program->MouseUp(print.left + 20, print.bottom + 60);
    Settle();
    EXPECT_FALSE(IsWindowEnabled(MainWindow)) << "the dialog is still up";
    Click(layout::kCancel);
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_TRUE(Printers().Documents().empty());
    // A cancelled dialog reaches the printing code as a printer that could not be had, and the log
    // line is its trace.
    EXPECT_TRUE(Contains(LogLines(), "CPrinter::CPrinter: Unable to get a printer DC"));
}

TEST_F(PrintDialog, ACloseRequestWhileItIsUpEndsTheProgramWithoutPrinting) {
    StartWith({Queue("first", true)});
    OpenDialog();
    program->RequestClose();
    Settle();
    // The exit code is read only after the program has been shut down. The close request has to
    // end the dialog as well as the program, with no document left behind.
    ShutDown();
    EXPECT_EQ(program->ExitCode(), 0);
    EXPECT_TRUE(Printers().Documents().empty());
}

// The note under the buttons, with the PDF file the only destination: its lines (bands of ink rows
// across the list's width) and the Print button's bottom, which rises for each line past the first.
struct NoteCase {
    const char* name;
    const char* setting;   // the settings file's line; "" for none (English)
    std::string pictures;  // the Pictures folder the note names
    int lines;
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class DialogNote : public PrintDialog, public ::testing::WithParamInterface<NoteCase> {
protected:
    // The variable belongs to the whole process and would otherwise reach the tests that follow.
    // The base's TearDown still has to be called, as this one replaces it.
    void TearDown() override {
        unsetenv("XDG_PICTURES_DIR");
        PrintDialog::TearDown();
    }
};

TEST_P(DialogNote, TakesTheLinesItNeedsUnderShorterButtons) {
    const NoteCase& c = GetParam();
    // An empty setting writes no file at all, so the program starts with its defaults.
    if (*c.setting) {
        const app_test::fs::path folder = app_test::fs::path(runtimeDir) / "config" / "pintaloo";
        app_test::fs::create_directories(folder);
        // The stream closes at the end of the statement, so the line is on disk before StartWith
        // starts the program.
        std::ofstream(folder / "settings") << c.setting << "\n";
    }
    setenv("XDG_PICTURES_DIR", c.pictures.c_str(), 1);
    StartWith({});
    OpenDialog();
    constexpr std::uint32_t kInk = 0x003B1D0E, kGreenEdge = 0x000F4D12;
    int bands = 0, firstInk = -1;
    bool inBand = false;
    // Goes down row by row from the top of the Print button and counts a band where an inked row
    // follows one without ink. Rows of no, ink, ink, no, ink give two bands. Lines of text are
    // told apart only by an empty row between them.
    for (int y = layout::kPrint.top; y < layout::kPanel.bottom - 12; ++y) {
        bool ink = false;
        // One inked pixel is enough for a row, so the search across stops at the first.
        for (int x = layout::kListLeft; x < layout::kListRight && !ink; ++x)
            ink = (program->Pixel(x, y) & 0xFFFFFFu) == kInk;
        if (ink && firstInk < 0) firstInk = y;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    EXPECT_EQ(bands, c.lines);
    int buttonBottom = -1;  // the last row of the Print button's left edge
    // The loop does not stop at a match, so the lowest matching row is the one kept.
    for (int y = layout::kPrint.top; y < layout::kPanel.bottom; ++y)
        if ((program->Pixel(layout::kPrint.left + 2, y) & 0xFFFFFFu) == kGreenEdge) buttonBottom = y;
    if (c.lines == 1) {
        // A rectangle's bottom lies just outside it, so the last row drawn is bottom - 1.
        EXPECT_EQ(buttonBottom, layout::kPrint.bottom - 1);
    } else {
        // With more than one line the button has to end over 10 rows higher, yet keep at least
        // kShortestButton rows counted from its top.
        EXPECT_LT(buttonBottom, layout::kPrint.bottom - 1 - 10);
        EXPECT_GE(buttonBottom, layout::kPrint.top + layout::kShortestButton - 1);
    }
    // This also fails when no ink was found, as firstInk is then still -1.
    EXPECT_GT(firstInk, buttonBottom) << "the note stays clear of the buttons";
    Press(VK_ESCAPE);
}

// The last folder is 9 + 400 + 9 = 418 characters long and still gets two lines, so the note is
// held to the room there is and does not push the buttons up further.
INSTANTIATE_TEST_SUITE_P(
    , DialogNote,
    ::testing::Values(NoteCase{"EnglishWithAShortFolderIsOneLine", "", "/home/jo/Pictures", 1},
                      NoteCase{"GermanWrapsToTwo", "language=de", "/home/kinder/Bilder/Ausmalen/Pintaloo", 2},
                      NoteCase{"AVeryLongFolderTakesTheLinesThereAreRoomFor", "",
                               "/home/jo/" + std::string(400, 'p') + "/Pictures", 2}),
    [](const auto& info) { return std::string(info.param.name); });

struct OrientationCase {
    const char* name;
    std::vector<UINT> keys;
    int width, height;  // of the printed page
    std::string sizing;
};

void PrintTo(const OrientationCase& c, std::ostream* os) { *os << c.name; }

class Orientation : public PrintTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(Orientation, TheChosenOrientationShapesThePageAndThePicture) {
    const OrientationCase& c = GetParam();
    // One default printer is chosen from the start, so the keys change nothing but the
    // orientation.
    StartWith({{{"big", "Big printer", true}, kBigSheet}});
    OpenDialog();
    for (UINT key : c.keys) Press(key);
    Press(VK_RETURN);
    const std::vector<Document> documents = Printers().Documents();
    ASSERT_EQ(documents.size(), 1u);
    ASSERT_EQ(documents[0].pages.size(), 1u);
    // The sheet stays the same and only its sides change places: 4800 x 3600 lying, 3600 x 4800
    // upright.
    EXPECT_EQ(documents[0].pages[0].width, c.width);
    EXPECT_EQ(documents[0].pages[0].height, c.height);
    EXPECT_TRUE(Contains(LogLines(), c.sizing));
}

// The numbers under "right" and "bottom" fit a width and a height, not a corner: the picture takes
// three quarters of the page's width and is centred. Landscape gives (4800 - 3600) / 2 = 600 and
// (3600 - 2508) / 2 = 546. Portrait gives (3600 - 2700) / 2 = 450 and (4800 - 1881) / 2 = 1459,
// rounded down. The last case has to match the first exactly, so turning there and back leaves no
// trace.
INSTANTIATE_TEST_SUITE_P(
    , Orientation,
    ::testing::Values(OrientationCase{"LandscapeIsPreset", {}, 4800, 3600, "rcBMP.left 600  top 546  right 3600  bottom 2508"},
                      OrientationCase{"RightTurnsToPortrait", {VK_RIGHT}, 3600, 4800,
                                      "rcBMP.left 450  top 1459  right 2700  bottom 1881"},
                      OrientationCase{"LeftTurnsBack", {VK_RIGHT, VK_LEFT}, 4800, 3600,
                                      "rcBMP.left 600  top 546  right 3600  bottom 2508"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace print_test
