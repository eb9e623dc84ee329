/*
 * Connects the program's print steps to the print server, or to a PDF file when the document names
 * no printer. Questions to the server run through CallWithDeadline, so a silent server holds the
 * program up only for a set time, and no answer is told apart from a refusal. Deliver renders the
 * PDF first and then either sends it or saves it. NotPrinted reports a failure to the parent and
 * sets the last error.
 */
#include "platform/print/system_print_service.h"

#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/error.h"
#include "platform/print/deadline_call.h"
#include "platform/print/paper.h"
#include "platform/print/pdf_document.h"
#include "platform/print/pdf_file.h"
#include "platform/print/print_notice.h"

namespace platform::print {
namespace {

constexpr int kListLimitMs = 2000;
constexpr int kQueueLimitMs = 2000;
// A job is sent in pieces to a server that answered the list a moment ago; a slow network gets longer.
constexpr int kSendLimitMs = 30000;
// How long a printer list is reused before the server is asked again.
constexpr auto kRecentFor = std::chrono::seconds(3);

// The server's reason goes to stderr (cups_queues.cpp); the parent sees it in the notice.
bool NotPrinted(const std::string& why) {
    std::fprintf(stderr, "pintaloo: printing: %s\n", why.c_str());
    ShowPrintNotice("The picture was not printed", why);
    // Set last, so that nothing done while showing the notice can replace it.
    SetLastError(ERROR_WRITE_FAULT);
    return false;
}

}  // namespace

std::vector<Printer> SystemPrintService::Printers() {
    const auto now = std::chrono::steady_clock::now();
    if (!recent_ || now - recentAt_ > kRecentFor) {
        std::optional<CupsListing> listed = CallWithDeadline<CupsListing>([] { return CupsPrinters(); }, kListLimitMs);
        if (!listed) {
            std::fprintf(stderr, "pintaloo: printing: the print server gave no answer within %d s\n", kListLimitMs / 1000);
            // No answer is remembered like a real list, so a silent server does not cost the full
            // wait again on each call within the next three seconds.
            listed = CupsListing{{}, false};
        }
        recent_ = std::move(listed);
        // Taken after the call, so time spent waiting does not use up the list's three seconds.
        recentAt_ = std::chrono::steady_clock::now();
    }
    reached_ = recent_->reached;
    return recent_->printers;
}

Paper SystemPrintService::PaperOf(const std::string& printer) {
    // The name is captured by value because the call may still be running after the deadline, when
    // the caller's string could be gone.
    std::optional<Paper> paper = CallWithDeadline<Paper>([printer] { return CupsPaper(printer); }, kQueueLimitMs);
    return paper ? *paper : LocalePaper();
}

bool SystemPrintService::Allows(Step step, const std::string& printer) {
    // Only the start of a job for a named printer is checked; an empty name means a PDF file,
    // which needs no queue.
    if (step != Step::StartDoc || printer.empty()) return true;
    std::optional<bool> accepts = CallWithDeadline<bool>([printer] { return CupsAccepts(printer); }, kQueueLimitMs);
    if (!accepts) return NotPrinted("The printer " + printer + " did not answer.");
    if (!*accepts) return NotPrinted("The printer " + printer + " does not take jobs now (it is stopped or refusing them).");
    return true;
}

bool SystemPrintService::Deliver(const Document& document) {
    // Shared with the sending call, so the bytes live on if that call is given up.
    auto pdf = std::make_shared<std::string>();
    if (!RenderPdf(document, pdf.get())) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    if (!document.printer.empty()) {
        // The call may outlive this one: it gets its own copies, without the pages.
        auto job = std::make_shared<Document>();
        job->title = document.title;
        job->printer = document.printer;
        // Three outcomes: empty when the time ran out, false when the server refused, true when it
        // took the job.
        std::optional<bool> sent =
            CallWithDeadline<bool>([job, pdf] { return CupsSend(*job, *pdf); }, kSendLimitMs);
        if (!sent) return NotPrinted("The printer " + document.printer + " did not answer.");
        if (!*sent) return NotPrinted("The printer " + document.printer + " refused the picture.");
        return true;
    }
    const std::string folder = PicturesFolder();
    const std::string path = SaveNewPdf(folder, *pdf, std::time(nullptr));
    if (path.empty()) {
        // Asked only after saving has failed, to give the notice a more exact reason.
        const std::string refusal = PdfFolderRefusal(folder);
        if (!refusal.empty()) return NotPrinted("No PDF file was written: " + refusal + ".");
        return NotPrinted("The PDF file could not be written in " + folder +
                          " (the disk may be full, or the folder closed to writing).");
    }
    return true;
}

}  // namespace platform::print
