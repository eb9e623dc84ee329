#include "platform/print/system_print_service.h"

#include <cctype>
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

// The server's reason goes to stderr (cups_queues.cpp); the parent sees it in the notice.
bool NotPrinted(const std::string& why) {
    std::fprintf(stderr, "pintaloo: printing: %s\n", why.c_str());
    ShowPrintNotice("The picture was not printed", why);
    SetLastError(ERROR_WRITE_FAULT);
    return false;
}

bool NotPrintedForMemory() {
    ShowOutOfMemoryNotice();
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
}

// What the parent is told when a call on the server gave no result.
std::string Unanswered(NoAnswer why, const std::string& who) {
    switch (why) {
        case NoAnswer::NoThread:
            return "No thread could be started to reach " + who + " (the computer is short of memory or threads).";
        case NoAnswer::OutOfMemory: return "There was not enough memory to reach " + who + ".";
        case NoAnswer::TimedOut: break;
    }
    std::string said = who + " did not answer.";
    said[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(said[0])));
    return said;
}

}  // namespace

std::vector<Printer> SystemPrintService::Printers() {
    const auto now = std::chrono::steady_clock::now();
    if (!recent_ || now - recentAt_ > kRecentFor) {
        NoAnswer why = NoAnswer::TimedOut;
        std::optional<CupsListing> listed =
            CallWithDeadline<CupsListing>([] { return CupsPrinters(); }, kListLimitMs, &why);
        if (!listed) {
            if (why == NoAnswer::TimedOut)
                std::fprintf(stderr, "pintaloo: printing: the print server gave no answer within %d s\n", kListLimitMs / 1000);
            else
                std::fprintf(stderr, "pintaloo: printing: %s\n", Unanswered(why, "the print server").c_str());
            listed = CupsListing{{}, false};
        }
        recent_ = std::move(listed);
        recentAt_ = std::chrono::steady_clock::now();
    }
    reached_ = recent_->reached;
    return recent_->printers;
}

Paper SystemPrintService::PaperOf(const std::string& printer) {
    std::optional<Paper> paper = CallWithDeadline<Paper>([printer] { return CupsPaper(printer); }, kQueueLimitMs);
    return paper ? *paper : LocalePaper();
}

bool SystemPrintService::Allows(Step step, const std::string& printer) {
    if (step != Step::StartDoc || printer.empty()) return true;
    NoAnswer why = NoAnswer::TimedOut;
    std::optional<bool> accepts =
        CallWithDeadline<bool>([printer] { return CupsAccepts(printer); }, kQueueLimitMs, &why);
    if (!accepts) return NotPrinted(Unanswered(why, "the printer " + printer));
    if (!*accepts) return NotPrinted("The printer " + printer + " does not take jobs now (it is stopped or refusing them).");
    return true;
}

bool SystemPrintService::Deliver(const Document& document) {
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
        if (!sent) return NotPrinted(Unanswered(why, "the printer " + document.printer));
        if (!*sent) return NotPrinted("The printer " + document.printer + " refused the picture.");
        return true;
    }
    const std::string folder = PicturesFolder();
    const std::string path = SaveNewPdf(folder, *pdf, std::time(nullptr));
    if (path.empty()) {
        const std::string refusal = PdfFolderRefusal(folder);
        if (!refusal.empty()) return NotPrinted("No PDF file was written: " + refusal + ".");
        return NotPrinted("The PDF file could not be written in " + folder +
                          " (the disk may be full, or the folder closed to writing).");
    }
    return true;
}

}  // namespace platform::print
