// The printers of Windows and their device contexts, seen through plain C++ types (a seam header,
// as native_window.h is to the host). Sizes are in hundredths of a millimetre, as the print service
// counts them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform::win32 {

struct NativePrinter {
    std::string name;  // UTF-8
    bool isDefault = false;
};
// The local and connected printers (EnumPrintersW); empty when there are none.
std::vector<NativePrinter> ListPrinters();

struct NativePaper {
    int width = 0;  // portrait
    int length = 0;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// The printer's default sheet and the margins it cannot reach; false when it cannot be asked.
bool PrinterPaper(const std::string& printer, NativePaper* paper);
// The user's paper: Letter where the locale's is, else A4.
bool UserPaperIsLetter();

struct NativePage {
    int width = 0;  // pixels at dpi, 0x00RRGGBB, top row first
    int height = 0;
    int dpi = 0;
    const std::uint32_t* pixels = nullptr;
};
// Prints the pages as one document on the printer's own device context (StartDoc, StartPage and
// StretchDIBits at the printer's resolution). False with *error when the printer refused.
bool PrintPages(const std::string& printer, const std::string& title, bool landscape,
                const std::vector<NativePage>& pages, std::uint32_t* error);

// The user's Pictures folder (UTF-8); empty when there is none.
std::string PicturesFolderNative();

}  // namespace platform::win32
