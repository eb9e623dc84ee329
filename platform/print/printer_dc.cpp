// Printer contexts and the document calls: StartDocA, StartPage, EndPage, EndDoc, AbortDoc, ResetDCA.
#include "platform/print/printer_dc.h"

#include <cstdio>
#include <new>
#include <string>

#include "platform/gdi/public.h"
#include "platform/error.h"
#include "platform/print.h"
#include "platform/print/paper.h"
#include "platform/print/print_notice.h"

using namespace platform::core;

namespace platform::print {
namespace {

// A sheet's page at 300 dpi stays within about a gigabyte (an A0 sheet is 140 million pixels).
constexpr long long kMaxPagePixels = 1LL << 28;
// Pixels are 0x00RRGGBB with the top byte left zero, so this is blank paper.
constexpr std::uint32_t kWhite = 0x00FFFFFFu;
constexpr int SP_ERROR = -1;

// The state behind one printer context, reached through the context's printer pointer. pageStarted
// is true only while docStarted is: StartPage needs an open document, and EndDoc refuses while a
// page is open.
struct PrinterJob {
    Document document;
    Surface page;  // what the context draws on; pixels only while a page is open
    bool docStarted = false;
    bool pageStarted = false;
    int jobNumber = 0;
};

// Shared by all contexts. It starts at 1 because StartDocA's caller reads a positive number as
// success.
int nextJobNumber = 1;

// Every document call comes through here first, so a null result has already set the last error
// and the caller only returns its own failure value.
PrinterJob* JobOf(HDC hdc) {
    HDC__* dc = FindDc(hdc);
    if (dc == nullptr || dc->type != HDC__::Type::Printer || dc->printer == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<PrinterJob*>(dc->printer);
}

// Works out the page size again from paper and orientation and drops the pixels. It must follow
// each change of orientation and each page moved into the document.
void SizePage(PrinterJob* job) {
    const PrintableArea area = AreaOf(job->document.paper, job->document.landscape);
    job->page.width = area.width;
    job->page.height = area.height;
    job->page.pixels.clear();
}

enum class NotFinished { Quietly, PageRefused, ForMemory };

// Ends the document unprinted: nothing of it goes out, and the parent is told why.
int Abandon(PrinterJob* job, NotFinished why) {
    // Both flags fall, so the same context can start a new document afterwards.
    job->docStarted = false;
    job->pageStarted = false;
    job->page.pixels.clear();
    // clear() alone keeps the capacity. The memory is given up before the notice below, which
    // needs some itself.
    job->page.pixels.shrink_to_fit();
    job->document.pages.clear();
    job->document.pages.shrink_to_fit();
    SizePage(job);
    switch (why) {
        case NotFinished::ForMemory:
            ShowOutOfMemoryNotice();
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            break;
        case NotFinished::PageRefused: {
            // Read before the notice is shown, since its own calls may change the last error; it
            // is set again afterwards for the caller.
            const DWORD error = GetLastError();
            const std::string& printer = job->document.printer;
            ReportNotPrinted([&](SayText say) {
                return printer.empty() ? std::string(say(TrNoop("The page of the PDF file could not be finished.")))
                                       : FillIn(say(TrNoop("The printer %s could not finish the page.")), {printer});
            });
            SetLastError(error != 0 ? error : ERROR_WRITE_FAULT);
            break;
        }
        case NotFinished::Quietly: break;
    }
    return SP_ERROR;
}

// The job goes with its context, and with it any pages not yet delivered.
BOOL DeletePrinterDc(HDC__* dc) {
    UnregisterGdiObject(dc);
    delete static_cast<PrinterJob*>(dc->printer);
    delete dc;
    return TRUE;
}

}  // namespace

HDC MakePrinterDc(const std::string& printer, const Paper& paper, bool landscape) {
    SetPrinterDcDeleter(DeletePrinterDc);
    auto* job = new PrinterJob;
    job->document.printer = printer;
    job->document.paper = paper;
    job->document.landscape = landscape;
    SizePage(job);
    auto* dc = new HDC__;
    dc->type = HDC__::Type::Printer;
    dc->printer = job;
    // The context draws straight into the job's page, so the job must stay at one address as long
    // as the context lives. The pixels inside may come and go.
    dc->target = &job->page;
    dc->font = DefaultFont();
    dc->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    dc->clip.assign(1, RECT{0, 0, job->page.width, job->page.height});
    RegisterGdiObject(dc);
    return dc;
}

}  // namespace platform::print

using namespace platform::print;

HDC ResetDCA(HDC hdc, const DEVMODEA* mode) {
    PrinterJob* job = JobOf(hdc);
    if (job == nullptr || mode == nullptr) return nullptr;
    // A context in the middle of a page keeps its page as it is.
    if (job->pageStarted) return nullptr;
    // Orientation is the only setting taken from the mode; without DM_ORIENTATION the present one
    // stays.
    if (mode->dmFields & DM_ORIENTATION) job->document.landscape = mode->dmOrientation == DMORIENT_LANDSCAPE;
    SizePage(job);
    // The clip must follow the new size, or a page turned on its side would be cut to the old
    // shape.
    FindDc(hdc)->clip.assign(1, RECT{0, 0, job->page.width, job->page.height});
    return hdc;
}

int StartDocA(HDC hdc, const DOCINFOA* doc) {
    PrinterJob* job = JobOf(hdc);
    if (job == nullptr) return SP_ERROR;
    if (job->docStarted) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    try {
        // Nothing has been collected yet, so a refusal just returns, leaving the last error the
        // service set.
        if (!CurrentPrintService().Allows(Step::StartDoc, job->document.printer)) return SP_ERROR;
        job->document.title = doc != nullptr && doc->lpszDocName != nullptr ? doc->lpszDocName : "";
    } catch (const std::bad_alloc&) {
        return Abandon(job, NotFinished::ForMemory);
    }
    job->document.pages.clear();
    job->docStarted = true;
    job->jobNumber = nextJobNumber++;
    return job->jobNumber;
}

int StartPage(HDC hdc) {
    PrinterJob* job = JobOf(hdc);
    if (job == nullptr) return SP_ERROR;
    if (!job->docStarted || job->pageStarted) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    if (!CurrentPrintService().Allows(Step::StartPage, job->document.printer)) return SP_ERROR;
    // Multiplied as long long, since two int sides can overflow int. A page of 20000 by 15000 is
    // 300,000,000 pixels, over the limit of 268,435,456, and ends the document as short of memory.
    const long long pixels = static_cast<long long>(job->page.width) * job->page.height;
    if (pixels <= 0 || pixels > kMaxPagePixels) return Abandon(job, NotFinished::ForMemory);
    try {
        job->page.pixels.assign(static_cast<std::size_t>(pixels), kWhite);
    } catch (const std::bad_alloc&) {
        return Abandon(job, NotFinished::ForMemory);
    }
    job->pageStarted = true;
    return 1;
}

int EndPage(HDC hdc) {
    PrinterJob* job = JobOf(hdc);
    if (job == nullptr) return SP_ERROR;
    if (!job->pageStarted) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // Cleared before the service is asked, so the page counts as closed however this call ends.
    job->pageStarted = false;
    bool allowed = false;
    try {
        allowed = CurrentPrintService().Allows(Step::EndPage, job->document.printer);
        // The move hands the pixels over without a copy. Growing the list can still run out of
        // memory, which the catch turns into an abandoned document.
        if (allowed) job->document.pages.push_back(std::move(job->page));
    } catch (const std::bad_alloc&) {
        return Abandon(job, NotFinished::ForMemory);
    }
    if (!allowed) return Abandon(job, NotFinished::PageRefused);
    // The move took the pixels away, so the page is made ready for the next StartPage.
    SizePage(job);
    return 1;
}

int EndDoc(HDC hdc) {
    PrinterJob* job = JobOf(hdc);
    if (job == nullptr) return SP_ERROR;
    if (!job->docStarted || job->pageStarted) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // The document is closed whether or not it goes out; a failed one has to be started again from
    // StartDocA.
    job->docStarted = false;
    bool delivered = false;
    try {
        // The service says itself why a document did not go out.
        delivered = job->document.pages.empty() || CurrentPrintService().Deliver(job->document);
    } catch (const std::bad_alloc&) {
        return Abandon(job, NotFinished::ForMemory);
    }
    // The pages are dropped after a failed delivery too, as nothing here sends them a second time.
    job->document.pages.clear();
    return delivered ? job->jobNumber : SP_ERROR;
}

int AbortDoc(HDC hdc) {
    PrinterJob* job = JobOf(hdc);
    if (job == nullptr) return SP_ERROR;
    if (!job->docStarted) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return SP_ERROR;
    }
    // A caller that stops because memory ran out leaves that error set, and the parent then gets
    // the notice; any other abort is silent. After Abandon has already ended the document,
    // AbortDoc fails above, so no second notice appears.
    const bool forMemory = GetLastError() == ERROR_NOT_ENOUGH_MEMORY;
    job->pageStarted = false;
    Abandon(job, forMemory ? NotFinished::ForMemory : NotFinished::Quietly);
    return 1;
}
