// Checks at build time that every text the program draws at run time fits its box, in English and in
// each catalogue's language, measured with the program's own text renderer.
//   pintaloo_fitcheck [CATALOGUE.mo...]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "tools/fitcheck/fit_check.h"

int main(int argc, char** argv) {
    std::vector<std::string> misfits = fitcheck::Misfits("en", nullptr, fitcheck::RunTimeTextBoxes());
    for (int i = 1; i < argc; ++i) {
        const std::string language = std::filesystem::path(argv[i]).stem().string();
        std::ifstream in(argv[i], std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        const std::optional<MessageCatalog> catalogue = MessageCatalog::FromMo(bytes.data(), bytes.size());
        if (!catalogue) {
            std::fprintf(stderr, "pintaloo_fitcheck: %s is not a readable catalogue\n", argv[i]);
            return 1;
        }
        for (std::string& misfit : fitcheck::Misfits(language, &*catalogue, fitcheck::RunTimeTextBoxes()))
            misfits.push_back(misfit + "; po/" + language + ".po needs a shorter one");
    }
    for (const std::string& misfit : misfits) std::fprintf(stderr, "pintaloo_fitcheck: %s\n", misfit.c_str());
    return misfits.empty() ? 0 : 1;
}
