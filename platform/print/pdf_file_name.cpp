// The PDF file's name, the same on every system: the time of the print, and a number when a file of
// that name is there already.
#include <ctime>
#include <string>

#include "platform/print/pdf_file.h"

namespace platform::print {

std::string PdfFileName(const std::tm& when, int attempt) {
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &when);
    std::string name = std::string("Pintaloo ") + stamp;
    if (attempt > 1) name += " (" + std::to_string(attempt) + ")";
    return name + ".pdf";
}

}  // namespace platform::print
