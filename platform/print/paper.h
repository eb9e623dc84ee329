// Sheet sizes: the user's paper, and a sheet's printable area in printer pixels.
#pragma once
#include "platform/print/print_service.h"

namespace platform::print {

// The printable area at kPrinterDpi, and where it lies on the sheet as printed (landscape turns the
// portrait sheet a quarter counter-clockwise, so its top margin comes to the left).
struct PrintableArea {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
};

constexpr Paper kA4{21000, 29700};
constexpr Paper kLetter{21590, 27940};

PrintableArea AreaOf(const Paper& paper, bool landscape);
// US Letter where the user's paper is Letter, else A4: each system reads it its own way
// (linux/paper_locale.cpp on Linux).
Paper LocalePaper();

}  // namespace platform::print
