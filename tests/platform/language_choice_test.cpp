// The language a list of preferences comes to, given the catalogues there are.
#include "platform/language/language_choice.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The whole vector is compared, so order counts as well as content: "de_AT.UTF-8@euro" loses its
// encoding and modifier, then gives "de_AT" before "de". Separator and case are normalised too, so
// "PT-br" gives "pt_BR", then "pt".
TEST(LanguageChoice, TriesTheRegionThenTheLanguage) {
    struct Case {
        const char* preference;
        // Empty when nothing stands before the first separator, as in ".UTF-8" or "_AT".
        std::vector<std::string> candidates;
    };
    const Case cases[] = {
        {"de_AT.UTF-8@euro", {"de_AT", "de"}},
        {"de_AT", {"de_AT", "de"}},
        {"de", {"de"}},
        {"pt-BR", {"pt_BR", "pt"}},
        {"PT-br", {"pt_BR", "pt"}},
        {"tr_TR.ISO-8859-9", {"tr_TR", "tr"}},
        {"sr_RS@latin", {"sr_RS", "sr"}},
        {"nl.UTF-8", {"nl"}},
        {"", {}},
        {".UTF-8", {}},
        {"_AT", {}},
    };
    for (const Case& test : cases) EXPECT_EQ(LanguageCandidates(test.preference), test.candidates) << test.preference;
}

TEST(LanguageChoice, TakesTheFirstPreferenceWithACatalogue) {
    // "en" is absent, yet {"en_GB.UTF-8", "de_DE"} must give "en" although "de" is here: English
    // ends the search without a catalogue, and is also the result when nothing matches.
    const std::set<std::string> catalogues = {"de", "fr", "pl", "pt", "tr", "pt_BR"};
    const auto has = [&](const std::string& code) { return catalogues.count(code) > 0; };
    struct Case {
        const char* what;
        std::vector<std::string> preferences;
        const char* chosen;
    };
    // Each preference is used up, region then language, before the next: "xx_YY" and "ja_JP" find
    // nothing, "fr_CA" misses, and "fr" is taken.
    const Case cases[] = {
        {"no preference", {}, "en"},
        {"a language with a catalogue", {"pl_PL.UTF-8"}, "pl"},
        {"a region falls back to its language", {"de_AT.UTF-8@euro"}, "de"},
        {"a region with its own catalogue", {"pt_BR.UTF-8"}, "pt_BR"},
        {"another region of that language", {"pt_PT"}, "pt"},
        {"an unknown language, then a known one", {"xx_YY", "ja_JP", "fr_CA"}, "fr"},
        {"no catalogue at all", {"ja_JP", "ko"}, "en"},
        {"English first wins over a later catalogue", {"en_GB.UTF-8", "de_DE"}, "en"},
        {"English after a catalogue", {"tr", "en"}, "tr"},
        {"empty preferences are skipped", {"", "de"}, "de"},
        {"the C locale's name is no language", {"C", "POSIX"}, "en"},
    };
    for (const Case& test : cases) EXPECT_EQ(ChooseLanguage(test.preferences, has), test.chosen) << test.what;
}

}  // namespace
