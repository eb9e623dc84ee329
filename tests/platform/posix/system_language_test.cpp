// With no code, or before one is given, the language is the environment's choice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/language.h"
#include "platform/resources/resource_store.h"

namespace {

// Must stay above the resource table, which takes this vector's address and size when it is
// initialised.
const std::vector<unsigned char> kGerman = [] {
    std::ifstream in(PINTALOO_CATALOGUE_LITTLE, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}();
const EmbeddedResource kTable[] = {{"CATALOG", "de", -1, kGerman.data(), kGerman.size()}};
constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Each test starts with the four variables unset and German as the only embedded catalogue, and
// the caller's environment is put back afterwards.
class SystemLanguage : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, which may invalidate getenv's pointer. The flag
            // tells an unset variable from an empty one.
            saved_.emplace_back(value != nullptr, value != nullptr ? value : "");
            unsetenv(name);
        }
        platform::core::SetResourceTable(kTable, std::size(kTable));
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            if (saved_[i].first) setenv(kVariables[i], saved_[i].second.c_str(), 1);
            else unsetenv(kVariables[i]);
        }
        // The language returns to English while the table is still installed, and only then is the
        // table taken away.
        SetProgramLanguage("en");
        platform::core::SetResourceTable(nullptr, 0);
    }
    // In the order of kVariables: entry i belongs to variable i.
    std::vector<std::pair<bool, std::string>> saved_;
};

TEST_F(SystemLanguage, AnEmptyCodeTakesTheEnvironments) {
    struct Case {
        const char* lang;
        const char* language;  // LANGUAGE, or null
        const char* chosen;
    };
    // In the last case English comes first in LANGUAGE, so it is chosen although a German
    // catalogue exists.
    const Case cases[] = {
        {"de_AT.UTF-8@euro", nullptr, "de"},
        {"de_DE.UTF-8", "fr:de", "de"},   // no French catalogue here
        {"fr_FR.UTF-8", nullptr, "en"},
        {"C", "de", "en"},                // the C locale: untranslated whatever LANGUAGE says
        {"en_GB.UTF-8", "en:de", "en"},
    };
    for (const Case& test : cases) {
        // LC_ALL and LC_MESSAGES stay unset from SetUp, so LANG alone decides the locale.
        setenv("LANG", test.lang, 1);
        if (test.language != nullptr) setenv("LANGUAGE", test.language, 1);
        else unsetenv("LANGUAGE");
        SetProgramLanguage("");
        EXPECT_STREQ(ProgramLanguage(), test.chosen) << test.lang;
        // Null must act as the empty code does.
        SetProgramLanguage(nullptr);
        EXPECT_STREQ(ProgramLanguage(), test.chosen) << test.lang;
    }
}

TEST_F(SystemLanguage, ACodeOverridesTheEnvironment) {
    // In both halves the environment asks for the opposite of the code, so the result can only
    // come from the code.
    setenv("LANG", "de_DE.UTF-8", 1);
    SetProgramLanguage("en");
    EXPECT_STREQ(ProgramLanguage(), "en");
    EXPECT_STREQ(Tr("Cat"), "Cat");
    setenv("LANG", "C", 1);
    SetProgramLanguage("de");
    EXPECT_STREQ(ProgramLanguage(), "de");
    EXPECT_STREQ(Tr("Cat"), "Katze");
}

}  // namespace
