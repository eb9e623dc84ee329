// The product's print service on Windows: the system's printers (on Windows 10 and 11 that includes
// "Microsoft Print to PDF"), each document printed on the printer's own device context, and PDF files
// in the user's Pictures folder.
#include <cstdio>
#include <ctime>

#include "platform/error.h"
#include "platform/files.h"
#include "platform/print/paper.h"
#include "platform/print/pdf_document.h"
#include "platform/print/pdf_file.h"
#include "platform/print/print_notice.h"
#include "platform/print/system_print_service.h"
#include "platform/files/win32/public.h"
#include "platform/print/win32/native_print.h"

namespace platform::print {
namespace {

// Enough for a child printing every second of a long afternoon.
constexpr int kMaxAttempts = 1000;

}  // namespace

// The paper used when a printer reports none: Letter or A4, by the Windows setting.
Paper LocalePaper() { return win32::UserPaperIsLetter() ? kLetter : kA4; }

std::vector<Printer> SystemPrintService::Printers() {
    std::vector<Printer> printers;
    for (const win32::NativePrinter& p : win32::ListPrinters()) printers.push_back(Printer{p.name, p.name, p.isDefault});
    return printers;
}

Paper SystemPrintService::PaperOf(const std::string& printer) {
    // A printer whose paper cannot be read still gets a usable sheet, so the caller has no failure
    // to handle.
    win32::NativePaper native;
    if (!win32::PrinterPaper(printer, &native)) return LocalePaper();
    return Paper{native.width, native.length, native.left, native.right, native.top, native.bottom};
}

bool SystemPrintService::Allows(Step step, const std::string& printer) { return true; }

// An empty printer name means a PDF file, and any other name goes to that printer's device
// context. On false, the last error holds the reason for the caller.
bool SystemPrintService::Deliver(const Document& document) {
    if (document.printer.empty()) {
        std::string pdf;
        if (!RenderPdf(document, &pdf)) {
            ShowOutOfMemoryNotice();
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        const std::string path = SaveNewPdf(PicturesFolder(), pdf, std::time(nullptr));
        if (path.empty()) {
            std::fprintf(stderr, "pintaloo: printing: the PDF file could not be written in %s\n",
                         PicturesFolder().c_str());
            return false;
        }
        return true;
    }
    // The native pages borrow the pixels of the document's surfaces, so the document must stay
    // unchanged until PrintPages returns.
    std::vector<win32::NativePage> pages;
    for (const core::Surface& page : document.pages)
        pages.push_back(win32::NativePage{page.width, page.height, kPrinterDpi, page.pixels.data()});
    std::uint32_t error = 0;
    if (!win32::PrintPages(document.printer, document.title, document.landscape, pages, &error)) {
        // An error of 0 would read as success, so a failure that gives no code is reported as
        // ERROR_NOT_READY.
        SetLastError(error ? error : ERROR_NOT_READY);
        return false;
    }
    return true;
}

std::string PicturesFolder() { return win32::PicturesFolderNative(); }

// Returns the path of the new file, or an empty string with the last error set. The time is taken
// once, so all attempts differ only in their number.
std::string SaveNewPdf(const std::string& folder, const std::string& pdf, std::time_t now) {
    std::uint32_t error = 0;
    if (folder.empty() || !win32::CreateFolderNative(folder.c_str(), &error)) {
        SetLastError(folder.empty() ? ERROR_PATH_NOT_FOUND : error);
        return "";
    }
    std::tm when{};
    localtime_s(&when, &now);
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
        const std::string path = folder + "\\" + PdfFileName(when, attempt);
        // CREATE_NEW: a file of that name is left alone and the next name tried.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS))
            continue;
        // Only a taken name is worth another try. Any other failure, such as a denied folder,
        // would repeat, and CreateFileA's error is left for the caller.
        if (file == INVALID_HANDLE_VALUE) return "";
        DWORD written = 0;
        // The file counts as saved only when every byte was accepted and flushed; a short write is
        // a failure too.
        const bool ok = WriteFile(file, pdf.data(), static_cast<DWORD>(pdf.size()), &written, nullptr) &&
                        written == pdf.size() && FlushFileBuffers(file);
        // Read before CloseHandle and DeleteFileA, which may replace it.
        const DWORD writeError = GetLastError();
        CloseHandle(file);
        if (!ok) {
            // Half a PDF must not stay in the folder. The handle is closed first because the file
            // was opened without sharing, and deleting it while open would fail.
            DeleteFileA(path.c_str());
            SetLastError(writeError);
            return "";
        }
        return path;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return "";
}

}  // namespace platform::print
