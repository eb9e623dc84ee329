/*
 * Lists the printers, reads a printer's paper, checks that a queue takes jobs and delivers the
 * finished document as a CUPS job or a PDF file. Calls to the print server go through
 * CallWithDeadline, so a lambda may still be running after its method has returned and must own
 * what it uses. In Allows and Deliver an empty printer name stands for the PDF file. A failed
 * delivery or check shows a notice, sets the last error and returns false.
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
constexpr auto kRecentFor = std::chrono::seconds(3);

// The server's reason goes to stderr (cups_queues.cpp); the parent sees ours in the notice.
bool NotPrinted(const std::function<std::string(SayText say)>& why) {
    ReportNotPrinted(why);
    // Set after the notice, so that nothing done while reporting can replace the error the caller
    // reads.
    SetLastError(ERROR_WRITE_FAULT);
    return false;
}

// The lambda refers to english and values in place, so it is good only while this call runs.
bool NotPrinted(const char* english, std::initializer_list<std::string_view> values) {
    return NotPrinted([&](SayText say) { return FillIn(say(english), values); });
}

bool NotPrintedForMemory() {
    ShowOutOfMemoryNotice();
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
}

// What the parent is told when a call on a printer gave no result.
const char* UnansweredPrinter(NoAnswer why) {
    switch (why) {
        case NoAnswer::NoThread:
            return TrNoop("No thread could be started to reach the printer %s (the computer is short of memory or threads).");
        case NoAnswer::OutOfMemory: return TrNoop("There was not enough memory to reach the printer %s.");
        case NoAnswer::TimedOut: break;
    }
    return TrNoop("The printer %s did not answer.");
}

// The same for the print server's list, which only the error output hears of.
const char* UnansweredServer(NoAnswer why) {
    // Printers() words a timeout itself and asks here only for the other two reasons; TimedOut
    // would get the memory text.
    return why == NoAnswer::NoThread
               ? "No thread could be started to reach the print server (the computer is short of memory or threads)."
               : "There was not enough memory to reach the print server.";
}

}  // namespace

std::vector<Printer> SystemPrintService::Printers() {
    const auto now = std::chrono::steady_clock::now();
    // A list taken 2 s ago is given again without asking the server; one older than 3 s, or none
    // yet, leads to a new call.
    if (!recent_ || now - recentAt_ > kRecentFor) {
        NoAnswer why = NoAnswer::TimedOut;
        std::optional<CupsListing> listed =
            CallWithDeadline<CupsListing>([] { return CupsPrinters(); }, kListLimitMs, &why);
        if (!listed) {
            if (why == NoAnswer::TimedOut)
                std::fprintf(stderr, "pintaloo: printing: the print server gave no answer within %d s\n", kListLimitMs / 1000);
            else
                std::fprintf(stderr, "pintaloo: printing: %s\n", UnansweredServer(why));
            // The failure is kept like a real list, so calls in the next 3 s return at once
            // instead of waiting out the limit again.
            listed = CupsListing{{}, false};
        }
        recent_ = std::move(listed);
        // The clock is read again because the call may have taken 2 s; counted from `now`, such a
        // list would have only 1 s left.
        recentAt_ = std::chrono::steady_clock::now();
    }
    reached_ = recent_->reached;
    return recent_->printers;
}

Paper SystemPrintService::PaperOf(const std::string& printer) {
    // The name is captured by value for the thread that may outlive this call. With no answer in
    // time the locale's paper is used and no notice is shown.
    std::optional<Paper> paper = CallWithDeadline<Paper>([printer] { return CupsPaper(printer); }, kQueueLimitMs);
    return paper ? *paper : LocalePaper();
}

bool SystemPrintService::Allows(Step step, const std::string& printer) {
    // Only the start of a job on a named printer is worth a wait for the server; other steps pass
    // at once.
    if (step != Step::StartDoc || printer.empty()) return true;
    NoAnswer why = NoAnswer::TimedOut;
    // Two levels of answer: an empty optional means the call gave no result, false means
    // CupsAccepts ran and said no.
    std::optional<bool> accepts =
        CallWithDeadline<bool>([printer] { return CupsAccepts(printer); }, kQueueLimitMs, &why);
    if (!accepts) return NotPrinted(UnansweredPrinter(why), {printer});
    if (!*accepts) return NotPrinted(TrNoop("The printer %s does not take jobs now (it is stopped or refusing them)."), {printer});
    return true;
}

bool SystemPrintService::Deliver(const Document& document) {
    // Shared, not local, because the sending thread may still be reading the bytes after a timeout
    // has ended this method.
    auto pdf = std::make_shared<std::string>();
    if (!RenderPdf(document, pdf.get())) return NotPrintedForMemory();
    if (!document.printer.empty()) {
        // The call may outlive this one: it gets its own copies, without the pages.
        auto job = std::make_shared<Document>();
        job->title = document.title;
        job->printer = document.printer;
        NoAnswer why = NoAnswer::TimedOut;
        std::optional<bool> sent =
            CallWithDeadline<bool>([job, pdf] { return CupsSend(*job, *pdf); }, kSendLimitMs, &why);
        if (!sent) return NotPrinted(UnansweredPrinter(why), {document.printer});
        if (!*sent) return NotPrinted(TrNoop("The printer %s refused the picture."), {document.printer});
        return true;
    }
    const std::string folder = PicturesFolder();
    const std::string path = SaveNewPdf(folder, *pdf, std::time(nullptr));
    if (path.empty()) {
        // Asked once in English just to learn whether the folder is refused, then again inside the
        // lambda, so the reason is in the same language as the sentence around it.
        if (!PdfFolderRefusal(folder).empty()) {
            return NotPrinted([&](SayText say) {
                return FillIn(say(TrNoop("No PDF file was written: %s.")), {PdfFolderRefusal(folder, say)});
            });
        }
        return NotPrinted(TrNoop("The PDF file could not be written in %s (the disk may be full, or the folder closed to writing)."),
                          {folder});
    }
    return true;
}

}  // namespace platform::print
