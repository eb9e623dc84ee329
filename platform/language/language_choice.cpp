/*
 * Normalises locale names into catalogue names and returns the first that the caller's
 * hasCatalogue accepts, stopping early at English.
 */
#include "platform/language/language_choice.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c; }

}  // namespace

std::vector<std::string> LanguageCandidates(std::string_view preference) {
    // The codeset (".UTF-8") and the modifier ("@euro") name no other language.
    preference = preference.substr(0, preference.find_first_of(".@"));
    std::string full;
    bool inRegion = false;
    for (const char c : preference) {
        if (c == '_' || c == '-') {
            inRegion = true;
            full += '_';
        } else {
            // Only what follows the first separator is upper-cased, so "PT-br" becomes "pt_BR",
            // the spelling hasCatalogue is asked for.
            full += inRegion ? Upper(c) : Lower(c);
        }
    }
    std::vector<std::string> candidates;
    const std::string language = full.substr(0, full.find('_'));
    // Reached by "", ".UTF-8" or "_DE": without a language nothing is tried.
    if (language.empty()) return candidates;
    if (full != language) candidates.push_back(full);
    candidates.push_back(language);
    return candidates;
}

std::string ChooseLanguage(const std::vector<std::string>& preferences,
                           const std::function<bool(const std::string& code)>& hasCatalogue) {
    for (const std::string& preference : preferences) {
        for (const std::string& candidate : LanguageCandidates(preference)) {
            // Tested before hasCatalogue, so "en_GB" followed by "de" gives "en" even where there
            // is a "de" catalogue.
            if (candidate == "en" || candidate.starts_with("en_")) return "en";
            if (hasCatalogue(candidate)) return candidate;
        }
    }
    return "en";
}
