// The print dialog's note: wrapped onto the lines it has room for and never cut, its folder
// shortened in the middle only when nothing else makes it fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/print/print_dialog_layout.h"
#include "platform/print/print_drawing.h"
#include "platform/print/print_note.h"

namespace {

using platform::print::DialogNote;
namespace layout = platform::print::layout;

constexpr int kWidth = layout::kListRight - layout::kListLeft;

const std::string kLongFolder = [] {
    std::string folder = "/home/jo";
    for (int i = 0; i < 30; ++i) folder += "/folder" + std::to_string(i);
    return folder + "/Bilder";
}();

struct NoteCase {
    const char* name;
    DialogNote note;
    int maxLines;
    std::size_t lines;     // how many it takes
    bool whole;            // every word of the note is drawn, the name in full
    const char* nameShown;  // when shortened: the start and the end the name keeps
    const char* nameEnd;
};

void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class NoteLines : public ::testing::TestWithParam<NoteCase> {
protected:
    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        font = CreateFontA(layout::kHintFont, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "arial bold");
    }
    void TearDown() override {
        DeleteObject(font);
        DeleteDC(dc);
    }
    HDC dc = nullptr;
    HFONT font = nullptr;
};

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += (all.empty() ? "" : " ") + line;
    return all;
}

TEST_P(NoteLines, AreWrappedAtSpacesAndNeverCut) {
    const NoteCase& c = GetParam();
    const std::vector<std::string> lines = platform::print::NoteLines(dc, font, c.note, kWidth, c.maxLines);
    ASSERT_EQ(lines.size(), c.lines) << Joined(lines);
    for (const std::string& line : lines)
        EXPECT_LE(platform::print::drawing::Extent(dc, font, line).cx, kWidth) << line;
    const std::string shown = Joined(lines);
    if (c.whole) {
        EXPECT_EQ(shown, c.note.Text());
        return;
    }
    // Its words all there, only the name's middle left out.
    ASSERT_EQ(shown.rfind(c.note.before, 0), 0u) << shown;
    ASSERT_GE(shown.size(), c.note.after.size());
    EXPECT_EQ(shown.substr(shown.size() - c.note.after.size()), c.note.after) << shown;
    const std::string name = shown.substr(c.note.before.size(), shown.size() - c.note.before.size() - c.note.after.size());
    EXPECT_EQ(name.rfind(c.nameShown, 0), 0u) << name;
    EXPECT_NE(name.find("..."), std::string::npos) << name;
    ASSERT_GE(name.size(), std::string(c.nameEnd).size());
    EXPECT_EQ(name.substr(name.size() - std::string(c.nameEnd).size()), c.nameEnd) << name;
    EXPECT_LT(name.size(), c.note.name.size());
}

INSTANTIATE_TEST_SUITE_P(
    , NoteLines,
    ::testing::Values(
        NoteCase{"ShortEnglishStaysOneLine", {"Enter saves a PDF file in ", "/home/jo/Pictures", ", Escape cancels"}, 2, 1,
                 true, "", ""},
        NoteCase{"GermanWrapsToTwo",
                 {"Keine Drucker erreichbar. Enter speichert eine PDF-Datei in ", "/tmp/pintaloo-rw-language/pictures",
                  ", Esc bricht ab"},
                 2, 2, true, "", ""},
        NoteCase{"AFolderWithSpacesWrapsInside",
                 {"Enter saves a PDF file in ", "C:\\Users\\Jo and Sam Smith\\Pictures of the summer holidays 2026",
                  ", Escape cancels"},
                 2, 2, true, "", ""},
        NoteCase{"AVeryLongFolderKeepsItsStartAndItsLastFolder",
                 {"The printers could not be reached. Enter saves a PDF file in ", kLongFolder, ", Escape cancels"}, 2, 2,
                 false, "/home/jo/folder0/folder1", "/Bilder"},
        NoteCase{"OneLineOfRoomShortensTheFolderSooner",
                 {"Enter saves a PDF file in ", kLongFolder, ", Escape cancels"}, 1, 1, false, "/home/jo", "/Bilder"},
        NoteCase{"APrinterWithALongNameKeepsItsEnd",
                 {"Enter prints on ", std::string(120, 'x') + "Laser-Printer-Upstairs", ", Escape cancels"}, 1, 1, false,
                 "xxxxxxxx", "Printer-Upstairs"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShortenCase {
    const char* name;
    const char* full;
    std::size_t keep;
    const char* expected;
};

void PrintTo(const ShortenCase& c, std::ostream* os) { *os << c.name; }

class ShortenedInMiddle : public ::testing::TestWithParam<ShortenCase> {};

TEST_P(ShortenedInMiddle, KeepsTheStartAndTheLastPart) {
    EXPECT_EQ(platform::print::ShortenedInMiddle(GetParam().full, GetParam().keep), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    , ShortenedInMiddle,
    ::testing::Values(ShortenCase{"APosixFolder", "/home/jo/Pictures", 5, "/home.../Pictures"},
                      ShortenCase{"AWindowsFolder", "C:\\Users\\Jo\\Pictures", 6, "C:\\Use...\\Pictures"},
                      ShortenCase{"AStartInsideALetterStopsBeforeIt", "/K\xC3\xB6ln/Bilder", 3, "/K.../Bilder"},
                      ShortenCase{"AStartAsLongAsTheRestIsTheWholeName", "/home/jo/Pictures", 8, "/home/jo/Pictures"},
                      ShortenCase{"AFolderEndingInASeparatorKeepsItsLastName", "C:\\pics\\more\\", 3,
                                  "C:\\...\\more\\"},
                      ShortenCase{"ANameWithoutFoldersKeepsItsLastThird", "LaserPrinter3000", 4, "Lase...r3000"},
                      ShortenCase{"ALongNameWithoutFoldersKeepsItsLastTwenty", "abcdefghijklmnopqrstuvwxyz0123456789-abcdefghijklmnopqrstuvwxyz0123456789-Upstairs-and-Left",
                                  2, "ab...89-Upstairs-and-Left"},
                      ShortenCase{"NothingKeptOfTheStart", "/a/b/c/Pictures", 0, ".../Pictures"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
