// The pictures with words follow the parents' language= setting: the title strip on the colouring
// screen shows the language's cell, laid from its patch over the English one; English shows the
// English cell as it always was.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/gdi/public.h"
#include "platform/resources/picture_patch.h"
#include "platform/resources/resource_store.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

// The title strip's place on the screen, and the cell the first page shows.
constexpr int kStripX = 414, kStripY = 701, kCellWidth = 196, kCellHeight = 48;
constexpr int kFirstPageCell = 1;

// The cell of the embedded English strip, or with a language's patch laid over it.
std::vector<std::uint32_t> Cell(const char* language) {
    const EmbeddedResource* strip = platform::core::FindEmbeddedResource("Titles", "BITMAP");
    platform::core::DecodedImage image;
    EXPECT_TRUE(strip && platform::core::DecodeBmp(strip->data, strip->size, image));
    if (language != nullptr) {
        const std::string name = std::string("Titles@") + language;
        const EmbeddedResource* patch = platform::core::FindEmbeddedResource(name.c_str(), "PATCH");
        EXPECT_TRUE(patch && platform::core::ApplyPicturePatch(patch->data, patch->size, image)) << name;
    }
    std::vector<std::uint32_t> cell;
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x)
            cell.push_back(image.pixels[(kFirstPageCell * kCellHeight + y) * image.width + x] & 0xFFFFFFu);
    return cell;
}

struct Case {
    const char* setting;
    const char* language;  // null: English
};

class TranslatedPictures : public ProgramTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TranslatedPictures, TheTitleStripIsInTheSettingsLanguage) {
    const fs::path folder = fs::path(runtimeDir) / "config" / "pintaloo";
    fs::create_directories(folder);
    std::ofstream(folder / "settings") << GetParam().setting << "\n";
    Start();
    EnterColouringScreen();
    std::vector<std::uint32_t> shown;
    for (int y = 0; y < kCellHeight; ++y)
        for (int x = 0; x < kCellWidth; ++x) shown.push_back(program->Pixel(kStripX + x, kStripY + y) & 0xFFFFFFu);
    const std::vector<std::uint32_t> expected = Cell(GetParam().language);
    EXPECT_TRUE(shown == expected);
    if (GetParam().language != nullptr) {
        EXPECT_FALSE(expected == Cell(nullptr)) << "the title is translated";
    }
    ShutDown();
}

INSTANTIATE_TEST_SUITE_P(Settings, TranslatedPictures,
                         ::testing::Values(Case{"language=de", "de"}, Case{"language=tr", "tr"},
                                           Case{"language=en", nullptr}));

}  // namespace
}  // namespace app_test
