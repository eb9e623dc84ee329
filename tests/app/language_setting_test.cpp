// The parents' language= setting reaches what the program shows: the start-up warning (a string
// table text) comes in the language the settings name, or in English, whatever the machine says.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/language.h"
#include "platform/language/public.h"
#include "platform/resources/resource_store.h"
#include "platform/window/message_box.h"
#include "tests/app/program_fixture.h"

namespace app_test {
namespace {

// The embedded catalogue's translation, so the test does not restate the translators' words.
std::string Translated(const char* code, const char* english) {
    const EmbeddedResource* entry = platform::core::FindEmbeddedResource(code, "CATALOG");
    if (entry == nullptr) return "";
    const auto catalog = MessageCatalog::FromMo(entry->data, entry->size);
    const char* found = catalog ? catalog->Find(english) : nullptr;
    return found != nullptr ? found : "";
}

struct Case {
    const char* setting;   // the settings file's line
    const char* language;  // the catalogue the warning comes from; null: English
};

class LanguageSetting : public ProgramTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LanguageSetting, TheSettingsLanguageIsTheOneShown) {
    const Case& test = GetParam();
    const fs::path folder = fs::path(runtimeDir) / "config" / "pintaloo";
    fs::create_directories(folder);
    std::ofstream(folder / "settings") << test.setting << "\n";
    ProgramOptions options;
    options.failTimers = true;
    Start(options);
    const auto boxes = platform::core::MessageBoxesShown();
    ASSERT_EQ(boxes.size(), 1u);
    if (test.language == nullptr) {
        EXPECT_STREQ(ProgramLanguage(), "en");
        EXPECT_EQ(boxes[0].text, "Could not start timer.");
        EXPECT_EQ(boxes[0].caption, "Start Up");
    } else {
        EXPECT_STREQ(ProgramLanguage(), test.language);
        const std::string text = Translated(test.language, "Could not start timer.");
        ASSERT_FALSE(text.empty()) << "the catalogue translates the warning";
        EXPECT_EQ(boxes[0].text, text);
        EXPECT_EQ(boxes[0].caption, Translated(test.language, "Start Up"));
    }
    program->Key(VK_RETURN, '\r');
    ASSERT_TRUE(program->Join(5000));
}

INSTANTIATE_TEST_SUITE_P(Settings, LanguageSetting,
                         ::testing::Values(Case{"language=de", "de"},
                                           Case{"language=pl_PL.UTF-8", "pl"},  // region and codeset fall back
                                           Case{"language=en", nullptr},
                                           Case{"language=xx", nullptr},  // no catalogue: English
                                           Case{"", nullptr}));  // the system's: the harness asks for English

}  // namespace
}  // namespace app_test
