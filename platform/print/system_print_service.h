// The product's print service: the printers of the CUPS server (CUPS_SERVER, the user's lpoptions and
// the like choose it, as for every CUPS program), and PDF files in the pictures folder.
//
// Every call on the server has a deadline (platform/print/deadline_call.h): a server that never
// answers costs two seconds with the wait cursor, not minutes of a frozen screen. When a document
// does not get printed, the parent is told why in a notice in the print dialog's look.
#pragma once
#include <chrono>
#include <optional>

#include "platform/print/cups_queues.h"
#include "platform/print/print_service.h"

namespace platform::print {

class SystemPrintService : public PrintService {
public:
    std::vector<Printer> Printers() override;
    bool PrintersReached() const override { return reached_; }
    Paper PaperOf(const std::string& printer) override;
    bool Deliver(const Document& document) override;
    // A document starts only on a printer that is there and accepting jobs.
    bool Allows(Step step, const std::string& printer) override;

private:
    bool reached_ = true;
    // The dialog asks twice in a row (the default, then the list): one answer, or one wait, serves both.
    std::optional<CupsListing> recent_;
    std::chrono::steady_clock::time_point recentAt_;
};

}  // namespace platform::print
