// The run-time texts' fit check: its table names texts the program really draws, the English texts
// fit, a catalogue with texts too long for their boxes is refused text by text, and the notice's
// wrapping that its reason is measured by.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tools/fitcheck/fit_check.h"

namespace {

using namespace fitcheck;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A table that outlives the texts it names checks nothing: each text is a literal of its file.
TEST(FitCheck, EveryTextIsDrawnByItsFile) {
    for (const TextBox& box : RunTimeTextBoxes()) {
        SCOPED_TRACE(box.english);
        const std::string source = ReadFile(std::string(PINTALOO_SOURCE_DIR) + "/" + box.source);
        ASSERT_FALSE(source.empty()) << box.source;
        EXPECT_NE(source.find("\"" + std::string(box.english) + "\""), std::string::npos) << box.source;
        if (box.beside) {
            EXPECT_NE(source.find("\"" + std::string(box.beside) + "\""), std::string::npos) << box.beside;
        }
    }
}

TEST(FitCheck, TheEnglishTextsFit) {
    for (const std::string& misfit : Misfits("en", nullptr, RunTimeTextBoxes())) ADD_FAILURE() << misfit;
}

TEST(FitCheck, TextsTooLongForTheirBoxesAreNamedWithTheBox) {
    const std::string mo = ReadFile(PINTALOO_TOO_LONG_MO);
    const std::optional<MessageCatalog> catalogue = MessageCatalog::FromMo(mo.data(), mo.size());
    ASSERT_TRUE(catalogue);
    const std::vector<std::string> misfits = Misfits("de", &*catalogue, RunTimeTextBoxes());
    const char* const expected[] = {
        "de: \"Abbrechen und zurück\" (for \"Cancel\") is",
        "the print dialog's Cancel button holds 302 px at 48 px",
        "a message box's Cancel button holds 88 px at 16 px",
        "de: \"Wohin soll das Bild gehen:\" (for \"Where to:\")",
        "with \"weitere Drucker weiter oben (Taste nach oben)\" beside it",
        "(for \"There was not enough memory to print it. Closing other programs may help.\") takes",
        "the print notice's reason holds 9 lines of 664 px",
    };
    std::string all;
    for (const std::string& misfit : misfits) all += misfit + "\n";
    for (const char* part : expected) EXPECT_NE(all.find(part), std::string::npos) << part << "\nin:\n" << all;
    EXPECT_EQ(misfits.size(), 4u) << all;  // the two Cancel buttons, the caption, the reason
}

TEST(FitCheck, WrapsAsTheNoticeDoes) {
    const int word = TextWidth("word", -26, 700, "arial bold");
    const int two = TextWidth("word word", -26, 700, "arial bold");
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } const cases[] = {
        {"word word word", two, {"word word", "word"}},
        {"word word word", two - 1, {"word", "word", "word"}},
        {"word", word, {"word"}},
        {"", 100, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.width);
        EXPECT_EQ(platform::print::WrappedLines(c.text, -26, 700, "arial bold", c.width), c.lines);
    }
    // A word longer than a line is cut, so its lines count against the reason's room.
    EXPECT_GE(platform::print::WrappedLines("word", -26, 700, "arial bold", word - 1).size(), 2u);
}

}  // namespace
