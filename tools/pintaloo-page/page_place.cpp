/*
 * Maps between page numbers and page file names: PageTarget builds a path from a typed number, and
 * PageFileIndex finds the place again from the name alone.
 */
#include "tools/pintaloo-page/page_place.h"

#include <cstdio>

#include "platform/language.h"

std::string PageTarget(const std::string& argument, const std::string& pagesFolder, std::string& error) {
    // An empty argument is returned as "" too, so only error tells a refusal from it.
    error.clear();
    if (argument.empty() || argument.find_first_not_of("0123456789") != std::string::npos) return argument;
    // The length test keeps std::stoi from throwing on a huge number; four digits or more become 0
    // and are refused, while 005 is page 5.
    const int number = argument.size() <= 3 ? std::stoi(argument) : 0;
    if (number < 1 || number > kPageFiles) {
        error = FillIn(Tr("refused: there is no page %1$s; give a page number from 1 to 26, or the page file to "
                          "write (./%1$s for a file of that name)"),
                       {argument});
        return "";
    }
    if (pagesFolder.empty()) {
        error = FillIn(Tr("refused: page %s of the working folder, but there is no home folder to hold it"), {argument});
        return "";
    }
    char name[16];
    // The remainder sends page 26 to p0000.q20 and leaves 5 as p0005.q20.
    std::snprintf(name, sizeof name, "p%04d.q20", number % kPageFiles);
    return pagesFolder + name;
}

int PageFileIndex(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The length is tested first, so positions 3 and 4 exist below. The comparison is
    // case-sensitive.
    if (name.size() != 9 || name.compare(0, 3, "p00") != 0 || name.compare(5, 4, ".q20") != 0) return -1;
    if (name[3] < '0' || name[3] > '9' || name[4] < '0' || name[4] > '9') return -1;
    const int index = (name[3] - '0') * 10 + (name[4] - '0');
    return index < kPageFiles ? index : -1;
}
