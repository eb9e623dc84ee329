// The product's print service: the printers of the CUPS server (CUPS_SERVER, the user's lpoptions and
// the like choose it, as for every CUPS program), and PDF files in the pictures folder.
#pragma once
#include "platform/print/print_service.h"

namespace platform::print {

class SystemPrintService : public PrintService {
public:
    std::vector<Printer> Printers() override;
    Paper PaperOf(const std::string& printer) override;
    bool Deliver(const Document& document) override;
    // A document starts only on a printer that is there and accepting jobs.
    bool Allows(Step step, const std::string& printer) override;
};

}  // namespace platform::print
