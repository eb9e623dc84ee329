/*
 * Answers questions about printers from CUPS and turns a finished document into a PDF in memory,
 * which goes to the named queue or, when no printer is named, into a new file in the pictures
 * folder.
 */
#include "platform/print/system_print_service.h"

#include <cstdio>
#include <ctime>

#include "platform/error.h"
#include "platform/print/cups_queues.h"
#include "platform/print/pdf_document.h"
#include "platform/print/pdf_file.h"

namespace platform::print {

std::vector<Printer> SystemPrintService::Printers() { return CupsPrinters(); }

Paper SystemPrintService::PaperOf(const std::string& printer) { return CupsPaper(printer); }

bool SystemPrintService::Allows(Step step, const std::string& printer) {
    // Only the start of a document on a named printer asks CUPS; pages and the PDF file always
    // pass.
    return step != Step::StartDoc || printer.empty() || CupsAccepts(printer);
}

bool SystemPrintService::Deliver(const Document& document) {
    std::string pdf;
    if (!RenderPdf(document, &pdf)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    if (!document.printer.empty()) return CupsSend(document, pdf);
    const std::string folder = PicturesFolder();
    const std::string path = SaveNewPdf(folder, pdf, std::time(nullptr));
    if (path.empty()) {
        // An empty path means that no file was written; the log gives the folder's own reason if
        // there is one.
        const std::string refusal = PdfFolderRefusal(folder);
        if (!refusal.empty())
            std::fprintf(stderr, "pintaloo: printing: no PDF file written: %s\n", refusal.c_str());
        else
            std::fprintf(stderr, "pintaloo: printing: the PDF file could not be written in %s\n", folder.c_str());
        return false;
    }
    return true;
}

}  // namespace platform::print
