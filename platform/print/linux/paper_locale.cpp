// The user's paper on Linux, from the locale's LC_PAPER.
#include <langinfo.h>
#include <locale.h>

#include <cstdint>

#include "platform/print/paper.h"

namespace platform::print {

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
