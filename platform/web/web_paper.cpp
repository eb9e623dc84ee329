// Sheet sizes in the browser. The browser has no paper setting a page can read: the sheet is Letter
// where the browser's language is that of a Letter country, else A4. The printable area is worked
// out as the system build does (platform/print/paper.cpp), which this file stands in for.
#include <emscripten.h>

#include <algorithm>

#include "platform/print/paper.h"

EM_JS(int, pintaloo_js_letter_paper, (), {
    return /^(en-(US|CA|PH)|es-(US|MX|CO|VE|CL)|fr-CA)$/.test(navigator.language || "") ? 1 : 0;
});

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

Paper LocalePaper() { return pintaloo_js_letter_paper() ? kLetter : kA4; }

}  // namespace platform::print
