// Printer drawing contexts: a surface of the printable area, and the document it is collecting.
#pragma once
#include <string>

#include "platform/print/print_service.h"

namespace platform::print {

// A new context for the printer (empty: the PDF file) on the given paper. Its surface gets pixels
// only when a page starts.
HDC MakePrinterDc(const std::string& printer, const Paper& paper, bool landscape);

}  // namespace platform::print
