// The languages gettext's rules read from a table of environments.
#include "platform/language/posix/environment_preferences.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* what;
    // A name missing from the map is an unset variable, while one mapped to "" is set but empty.
    std::map<std::string, std::string> environment;
    std::vector<std::string> expected;
};

TEST(EnvironmentLanguagePreferences, FollowsGettextsRules) {
    // The first non-empty of LC_ALL, LC_MESSAGES and LANG gives the locale. LANGUAGE replaces it
    // only when that locale exists and is not C or POSIX: LANG=en_GB.UTF-8 with pt_BR:pt:it gives
    // those three in order, while LANG=C gives nothing. Names come back as written, with encoding
    // and modifier kept.
    const Case cases[] = {
        {"nothing set", {}, {}},
        {"LANG alone", {{"LANG", "de_AT.UTF-8@euro"}}, {"de_AT.UTF-8@euro"}},
        {"LC_MESSAGES before LANG", {{"LANG", "fr_FR.UTF-8"}, {"LC_MESSAGES", "pl_PL.UTF-8"}}, {"pl_PL.UTF-8"}},
        {"LC_ALL before both", {{"LANG", "fr_FR"}, {"LC_MESSAGES", "pl_PL"}, {"LC_ALL", "tr_TR.UTF-8"}}, {"tr_TR.UTF-8"}},
        {"an empty LC_ALL is unset", {{"LC_ALL", ""}, {"LANG", "nl_NL"}}, {"nl_NL"}},
        {"LANGUAGE stands in for the locale", {{"LANG", "en_GB.UTF-8"}, {"LANGUAGE", "pt_BR:pt:it"}}, {"pt_BR", "pt", "it"}},
        {"LANGUAGE's empty items skipped", {{"LANG", "en_US"}, {"LANGUAGE", ":de::fr:"}}, {"de", "fr"}},
        {"an empty LANGUAGE leaves the locale", {{"LANG", "es_ES"}, {"LANGUAGE", ""}}, {"es_ES"}},
        {"LANGUAGE of colons leaves the locale", {{"LANG", "es_ES"}, {"LANGUAGE", "::"}}, {"es_ES"}},
        {"the C locale ignores LANGUAGE", {{"LANG", "C"}, {"LANGUAGE", "de"}}, {}},
        {"the POSIX locale ignores LANGUAGE", {{"LC_ALL", "POSIX"}, {"LANGUAGE", "de"}}, {}},
        {"C.UTF-8 is the C locale", {{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},
        {"a C locale in LC_ALL hides LANG", {{"LC_ALL", "C"}, {"LANG", "de_DE.UTF-8"}}, {}},
        {"no locale ignores LANGUAGE", {{"LANGUAGE", "de"}}, {}},
        {"C in LANGUAGE ends the list", {{"LANG", "de_DE"}, {"LANGUAGE", "fr:C:de"}}, {"fr"}},
    };
    for (const Case& test : cases) {
        // Answers as getenv does, with null for an unset name. The pointer belongs to the case's
        // map, which outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto found = test.environment.find(name);
            return found == test.environment.end() ? nullptr : found->second.c_str();
        };
        // The order counts as well as the contents, since the first language is the most
        // preferred.
        EXPECT_EQ(EnvironmentLanguagePreferences(lookup), test.expected) << test.what;
    }
}

}  // namespace
