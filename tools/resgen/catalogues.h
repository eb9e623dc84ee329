// The compiled language catalogues (<lang>.mo) the program embeds and the pictures are translated with.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace resgen {

struct Catalogue {
    std::string language;  // "de", "pt_BR": the file's name without .mo
    std::vector<std::uint8_t> mo;
};

// Reads each file; empty (after a message naming the file) when one cannot be read or its name is
// no language code.
std::optional<std::vector<Catalogue>> ReadCatalogues(const std::vector<std::string>& paths);

// "de", "pt_BR": two or three lower-case letters, then an optional "_" and two upper-case letters.
bool IsLanguageCode(const std::string& code);

}  // namespace resgen
