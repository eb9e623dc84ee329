// Which language a list of preferences comes to, given the catalogues there are.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The catalogue names one preference tries, in order: "de_AT.UTF-8@euro" and "de-AT" try "de_AT",
// then "de". Nothing for an empty preference.
std::vector<std::string> LanguageCandidates(std::string_view preference);

// The first candidate of the first preference that has a catalogue, or "en". English is the
// program's own language, so a preference for it ends the search as a catalogue would.
std::string ChooseLanguage(const std::vector<std::string>& preferences,
                           const std::function<bool(const std::string& code)>& hasCatalogue);
