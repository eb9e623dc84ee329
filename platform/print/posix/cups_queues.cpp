// The CUPS server's queues: what there is, their paper, whether they take jobs, and sending a PDF.
#include "platform/print/cups_queues.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdio>

#include "platform/error.h"
#include "platform/print/paper.h"

namespace platform::print {
namespace {

// Anything past two metres is not a sheet the program can draw on.
constexpr int kMaxPaperSide = 200000;
constexpr std::size_t kChunk = 64 * 1024;

// Failures are logged by the program from the last error; the server's own words go to stderr so a
// parent looking for the reason finds it.
bool Refused(const char* what, bool serverSaidWhy = true) {
    if (serverSaidWhy) {
        std::fprintf(stderr, "pintaloo: printing: %s: %s\n", what, cupsLastErrorString());
    } else {
        std::fprintf(stderr, "pintaloo: printing: %s\n", what);
    }
    SetLastError(ERROR_WRITE_FAULT);
    return false;
}

bool Plausible(const cups_size_t& size) {
    return size.width > 0 && size.length > 0 && size.width <= kMaxPaperSide && size.length <= kMaxPaperSide &&
           size.left >= 0 && size.right >= 0 && size.top >= 0 && size.bottom >= 0 &&
           size.left + size.right < size.width && size.top + size.bottom < size.length;
}

}  // namespace

bool CupsSend(const Document& document, const std::string& pdf) {
    const char* name = document.printer.c_str();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name, document.title.c_str(), 0, nullptr);
    if (job <= 0) return Refused("the job was refused");
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name, job, document.title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name, job, 0);
        return Refused("the document could not be started");
    }
    for (std::size_t done = 0; done < pdf.size(); done += kChunk) {
        const std::size_t length = std::min(kChunk, pdf.size() - done);
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.data() + done, length) != HTTP_STATUS_CONTINUE) {
            cupsFinishDocument(CUPS_HTTP_DEFAULT, name);
            cupsCancelJob2(CUPS_HTTP_DEFAULT, name, job, 0);
            return Refused("the document could not be sent");
        }
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        return Refused("the document was not accepted");
    }
    return true;
}


CupsListing CupsPrinters() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    CupsListing listing;
    std::vector<Printer>& printers = listing.printers;
    listing.reached = count > 0 || cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance != nullptr) continue;  // an instance is its printer again, with other options
        const char* info = cupsGetOption("printer-info", dest.num_options, dest.options);
        printers.push_back(Printer{dest.name, info != nullptr && *info ? info : dest.name, dest.is_default != 0});
    }
    cupsFreeDests(count, dests);
    return listing;
}

Paper CupsPaper(const std::string& printer) {
    Paper paper = LocalePaper();
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (dest == nullptr) return paper;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        cups_size_t size{};
        if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &size) && Plausible(size)) {
            paper = Paper{size.width, size.length, size.left, size.right, size.top, size.bottom};
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return paper;
}

bool CupsAccepts(const std::string& printer) {
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (dest == nullptr) return Refused("the printer is not there");
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting != nullptr && std::string(accepting) == "false";
    // A stopped queue takes the job and keeps it: nothing comes out until somebody starts it again.
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const bool stopped = state != nullptr && std::string(state) == "5";
    cupsFreeDests(1, dest);
    if (refuses) return Refused("the printer does not accept jobs", false);
    return stopped ? Refused("the printer is stopped", false) : true;
}

}  // namespace platform::print
