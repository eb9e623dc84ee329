// A build without CUPS: no printers, so the PDF file is the only destination.
#include "platform/error.h"
#include "platform/print/cups_queues.h"
#include "platform/print/paper.h"

namespace platform::print {

CupsListing CupsPrinters() { return {}; }

Paper CupsPaper(const std::string& printer) { return LocalePaper(); }

bool CupsAccepts(const std::string& printer) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
}

bool CupsSend(const Document& document, const std::string& pdf) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
}

}  // namespace platform::print
