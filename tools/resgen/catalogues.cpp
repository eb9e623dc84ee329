/*
 * Loads compiled catalogues whole, without looking inside them, and takes each one's language from
 * its file name, which has to pass IsLanguageCode.
 */
#include "tools/resgen/catalogues.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace resgen {

// Without a '_' the whole text is the language part and is enough alone. "pt_" fails because its
// region is empty, "PT" because its letters are upper-case.
bool IsLanguageCode(const std::string& code) {
    const std::size_t bar = code.find('_');
    const std::string language = code.substr(0, bar);
    if (language.size() < 2 || language.size() > 3) return false;
    for (char c : language)
        if (c < 'a' || c > 'z') return false;
    if (bar == std::string::npos) return true;
    const std::string region = code.substr(bar + 1);
    return region.size() == 2 && region[0] >= 'A' && region[0] <= 'Z' && region[1] >= 'A' && region[1] <= 'Z';
}

std::optional<std::vector<Catalogue>> ReadCatalogues(const std::vector<std::string>& paths) {
    std::vector<Catalogue> catalogues;
    for (const std::string& path : paths) {
        const std::filesystem::path file(path);
        const std::string language = file.stem().string();
        // The stem of "po/pt_BR.mo" is "pt_BR". The first file that fails ends the reading, and
        // the catalogues already read are dropped with it.
        if (file.extension() != ".mo" || !IsLanguageCode(language)) {
            std::fprintf(stderr, "resgen: %s: a catalogue is named <language>.mo (de.mo, pt_BR.mo)\n", path.c_str());
            return std::nullopt;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "resgen: cannot read %s\n", path.c_str());
            return std::nullopt;
        }
        catalogues.push_back({language, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})});
    }
    return catalogues;
}

}  // namespace resgen
