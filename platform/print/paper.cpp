#include "platform/print/paper.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cstdint>

namespace platform::print {
namespace {

constexpr int kHundredthsPerInch = 2540;
constexpr Paper kA4{21000, 29700};
constexpr Paper kLetter{21590, 27940};

int ToPixels(int hundredths) {
    return static_cast<int>(static_cast<long long>(std::max(0, hundredths)) * kPrinterDpi / kHundredthsPerInch);
}

}  // namespace

PrintableArea AreaOf(const Paper& paper, bool landscape) {
    const int across = paper.width - paper.left - paper.right;
    const int down = paper.length - paper.top - paper.bottom;
    if (landscape) return {ToPixels(down), ToPixels(across), ToPixels(paper.top), ToPixels(paper.right)};
    return {ToPixels(across), ToPixels(down), ToPixels(paper.left), ToPixels(paper.top)};
}

Paper LocalePaper() {
    // The program never calls setlocale, so the user's paper is read from a locale of its own.
    locale_t locale = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return kA4;
    // glibc hands the paper's sizes back as numbers in the pointer.
    const auto widthMm = static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, locale)));
    freelocale(locale);
    return widthMm == 216 ? kLetter : kA4;
}

}  // namespace platform::print
