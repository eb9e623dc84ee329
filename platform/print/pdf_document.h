// A document's pages as one PDF, each page the whole sheet with the drawing on its printable area.
#pragma once
#include <string>

#include "platform/print/print_service.h"

namespace platform::print {

// False when cairo could not make the document (out of memory, say).
bool RenderPdf(const Document& document, std::string* pdf);

}  // namespace platform::print
