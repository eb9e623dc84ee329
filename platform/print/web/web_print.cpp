// Printing in the browser: one destination, the browser's own printing. PrintDlgA shows no dialog of
// the program's (the browser's print dialog chooses the printer, or "Save as PDF"); the document's
// pages go to the page's print area and the browser's print dialog opens on them, one landscape
// sheet each.
#include <emscripten.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/print.h"
#include "platform/print/paper.h"
#include "platform/print/print_blocks.h"
#include "platform/print/printer_dc.h"
#include "platform/print/system_print_service.h"

EM_JS(void, pintaloo_js_print_begin, (), { Module.pintaloo.printBegin(); });
EM_JS(void, pintaloo_js_print_page, (const std::uint8_t* rgba, int width, int height), {
    Module.pintaloo.printPage(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(int, pintaloo_js_print_end, (), { return Module.pintaloo.printEnd() ? 1 : 0; });

namespace platform::print {
namespace {

constexpr const char* kBrowserPrinter = "browser";
constexpr const char* kBrowserDriver = "browser";

}  // namespace

std::vector<Printer> SystemPrintService::Printers() {
    return {Printer{kBrowserPrinter, "This browser's printing", true}};
}

// The browser's dialog picks the paper; the page is laid out for the locale's sheet, and the
// browser fits it to the one chosen.
Paper SystemPrintService::PaperOf(const std::string&) { return LocalePaper(); }

bool SystemPrintService::Allows(Step, const std::string&) { return true; }

bool SystemPrintService::Deliver(const Document& document) {
    pintaloo_js_print_begin();
    std::vector<std::uint8_t> rgba;
    for (const core::Surface& page : document.pages) {
        rgba.resize(page.pixels.size() * 4);
        for (std::size_t i = 0; i < page.pixels.size(); ++i) {
            const std::uint32_t p = page.pixels[i];
            rgba[i * 4 + 0] = static_cast<std::uint8_t>(p >> 16);
            rgba[i * 4 + 1] = static_cast<std::uint8_t>(p >> 8);
            rgba[i * 4 + 2] = static_cast<std::uint8_t>(p);
            rgba[i * 4 + 3] = 0xFF;
        }
        pintaloo_js_print_page(rgba.data(), page.width, page.height);
    }
    if (!pintaloo_js_print_end()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    return true;
}

}  // namespace platform::print

using namespace platform::print;

BOOL PrintDlgA(PRINTDLGA* request) {
    if (request == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if ((request->Flags & PD_RETURNDEFAULT) && (request->hDevMode != nullptr || request->hDevNames != nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The sheet is landscape: the browser's dialog offers the rest.
    if (request->hDevMode) GlobalFree(request->hDevMode);
    if (request->hDevNames) GlobalFree(request->hDevNames);
    request->hDevMode = MakeDevMode(kBrowserPrinter, true);
    request->hDevNames = MakeDevNames(kBrowserDriver, kBrowserPrinter, true);
    request->hDC = nullptr;
    if (request->Flags & PD_RETURNDC)
        request->hDC = MakePrinterDc(kBrowserPrinter, CurrentPrintService().PaperOf(kBrowserPrinter), true);
    return request->hDevMode != nullptr && request->hDevNames != nullptr;
}
