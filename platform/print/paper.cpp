/*
 * Works out a sheet's printable area by subtracting the margins and converting hundredths of a
 * millimetre to printer pixels.
 */
#include "platform/print/paper.h"

#include <algorithm>

namespace platform::print {
namespace {

constexpr int kHundredthsPerInch = 2540;

int ToPixels(int hundredths) {
    // Widened before multiplying to avoid overflow, then rounded down: at 300 dpi, 21000 gives
    // 2480. Margins wider than the sheet give 0.
    return static_cast<int>(static_cast<long long>(std::max(0, hundredths)) * kPrinterDpi / kHundredthsPerInch);
}

}  // namespace

PrintableArea AreaOf(const Paper& paper, bool landscape) {
    const int across = paper.width - paper.left - paper.right;
    const int down = paper.length - paper.top - paper.bottom;
    // A quarter turn counter-clockwise swaps the sides and brings the right margin to the top.
    if (landscape) return {ToPixels(down), ToPixels(across), ToPixels(paper.top), ToPixels(paper.right)};
    return {ToPixels(across), ToPixels(down), ToPixels(paper.left), ToPixels(paper.top)};
}

}  // namespace platform::print
