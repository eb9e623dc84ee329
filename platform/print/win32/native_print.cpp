/*
 * Lists the Windows printers, measures their paper and prints finished pixel pages on them, taking
 * and giving UTF-8 strings and plain structs while the system calls inside use wide characters. A
 * printer's name is the only link between the calls: a name from ListPrinters goes to PrinterPaper
 * for the sheet and margins, then to PrintPages with the pages. Each function opens and closes its
 * own handles, and no state is kept from one call to the next. Failure comes back as an empty
 * list, false or a fallback value.
 */
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <shlobj.h>
#include <winspool.h>

#include <vector>

#include "platform/files/win32/public.h"
#include "platform/print/win32/native_print.h"

namespace platform::win32 {
namespace {

// Asks for the size first, then for the name. The size counts the closing null, so "Laser" gives 6
// and is cut to 5 characters; with the null left in, the comparison in ListPrinters would never
// match. Empty when there is no default.
std::string DefaultPrinter() {
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    if (size == 0) return {};
    std::u16string name(size, u'\0');
    if (!GetDefaultPrinterW(reinterpret_cast<wchar_t*>(name.data()), &size)) return {};
    name.resize(size > 0 ? size - 1 : 0);
    return Utf8FromWide(name);
}

// An inch is 2540 hundredths of a millimetre: 4960 pixels at 600 dpi give 20997, the fraction
// dropped. The product is taken in 64 bits before the division.
int Hundredths(int pixels, int dpi) { return dpi > 0 ? static_cast<int>(static_cast<long long>(pixels) * 2540 / dpi) : 0; }

}  // namespace

std::vector<NativePrinter> ListPrinters() {
    std::vector<NativePrinter> printers;
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0;
    DWORD count = 0;
    // This call has no buffer and only reports the bytes needed; zero means there is nothing to
    // list.
    EnumPrintersW(flags, nullptr, 4, nullptr, 0, &needed, &count);
    if (needed == 0) return printers;
    // The buffer holds the records and also the names they point to, so it must outlive the loop.
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(flags, nullptr, 4, buffer.data(), needed, &needed, &count)) return printers;
    const std::string preferred = DefaultPrinter();
    const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i) {
        if (!info[i].pPrinterName) continue;
        NativePrinter p;
        p.name = Utf8FromWide(reinterpret_cast<const char16_t*>(info[i].pPrinterName));
        p.isDefault = p.name == preferred;
        printers.push_back(p);
    }
    return printers;
}

bool PrinterPaper(const std::string& printer, NativePaper* paper) {
    const std::u16string name = WidePath(printer.c_str());
    // An information context answers questions about the device without starting any printing.
    HDC ic = CreateICW(L"WINSPOOL", W(name), nullptr, nullptr);
    if (!ic) return false;
    const int dpiX = GetDeviceCaps(ic, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(ic, LOGPIXELSY);
    const int width = GetDeviceCaps(ic, PHYSICALWIDTH);
    const int height = GetDeviceCaps(ic, PHYSICALHEIGHT);
    const int offsetX = GetDeviceCaps(ic, PHYSICALOFFSETX);
    const int offsetY = GetDeviceCaps(ic, PHYSICALOFFSETY);
    const int across = GetDeviceCaps(ic, HORZRES);
    const int down = GetDeviceCaps(ic, VERTRES);
    DeleteDC(ic);
    // Checked before anything is written, so on false the caller's paper is unchanged.
    if (dpiX <= 0 || dpiY <= 0 || width <= 0 || height <= 0) return false;
    paper->width = Hundredths(width, dpiX);
    paper->length = Hundredths(height, dpiY);
    paper->left = Hundredths(offsetX, dpiX);
    paper->top = Hundredths(offsetY, dpiY);
    // The system gives no right margin, so it is what remains: a sheet 4960 pixels wide with
    // offset 100 and 4760 printable leaves 100, which is 423 hundredths at 600 dpi.
    paper->right = Hundredths(width - offsetX - across, dpiX);
    paper->bottom = Hundredths(height - offsetY - down, dpiY);
    return true;
}

bool UserPaperIsLetter() {
    wchar_t value[8] = {};
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IPAPERSIZE, value, 8)) return false;
    // The value comes as text; the test for the end keeps out longer numbers that begin with 1.
    return value[0] == L'1' && value[1] == 0;  // 1 Letter, 9 A4
}

bool PrintPages(const std::string& printer, const std::string& title, bool landscape,
                const std::vector<NativePage>& pages, std::uint32_t* error) {
    const std::u16string name = WidePath(printer.c_str());
    // The printer's own settings, turned to the document's orientation.
    HANDLE handle = nullptr;
    std::vector<BYTE> mode;
    // If the printer cannot be opened or its settings cannot be read, mode stays empty and the
    // context below is made with the printer's defaults.
    if (OpenPrinterW(const_cast<wchar_t*>(W(name)), &handle, nullptr)) {
        const LONG size = DocumentPropertiesW(nullptr, handle, const_cast<wchar_t*>(W(name)), nullptr, nullptr, 0);
        if (size > 0) {
            // The driver says how large its settings are, as they may carry private data after the
            // DEVMODEW.
            mode.resize(static_cast<std::size_t>(size));
            auto* dm = reinterpret_cast<DEVMODEW*>(mode.data());
            if (DocumentPropertiesW(nullptr, handle, const_cast<wchar_t*>(W(name)), dm, nullptr, DM_OUT_BUFFER) == IDOK) {
                dm->dmFields |= DM_ORIENTATION;
                dm->dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            } else {
                mode.clear();
            }
        }
        ClosePrinter(handle);
    }
    HDC dc = CreateDCW(L"WINSPOOL", W(name), nullptr, mode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(mode.data()));
    if (!dc) {
        if (error) *error = GetLastError();
        return false;
    }
    const std::u16string docName = WidePath(title.c_str());
    DOCINFOW doc{};
    doc.cbSize = sizeof(doc);
    doc.lpszDocName = docName.empty() ? L"Pintaloo" : W(docName);
    bool ok = StartDocW(dc, &doc) > 0;
    const int dpiX = GetDeviceCaps(dc, LOGPIXELSX);
    const int dpiY = GetDeviceCaps(dc, LOGPIXELSY);
    for (const NativePage& page : pages) {
        if (!ok) break;
        ok = StartPage(dc) > 0;
        if (!ok) break;
        BITMAPINFO bmi{};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = page.width;
        // A negative height tells GDI that the top row comes first, as it does in NativePage.
        bmi.bmiHeader.biHeight = -page.height;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        // The page is the printable area at its own resolution; the printer's may differ.
        const int w = static_cast<int>(static_cast<long long>(page.width) * dpiX / page.dpi);
        // Scaled by dpi so the size on paper stays the same: 3300 rows at 300 dpi become 6600 on a
        // 600 dpi printer.
        const int h = static_cast<int>(static_cast<long long>(page.height) * dpiY / page.dpi);
        SetStretchBltMode(dc, HALFTONE);
        // HALFTONE stretching needs the brush origin set again after the mode is chosen, or the
        // pattern may be misaligned.
        SetBrushOrgEx(dc, 0, 0, nullptr);
        const int lines = StretchDIBits(dc, 0, 0, w, h, 0, 0, page.width, page.height, page.pixels, &bmi,
                                        DIB_RGB_COLORS, SRCCOPY);
        ok = lines != 0 && lines != static_cast<int>(GDI_ERROR);
        // EndPage comes first in the expression so that it runs even when drawing failed; the
        // earlier failure still holds.
        ok = EndPage(dc) > 0 && ok;
    }
    if (ok) ok = EndDoc(dc) > 0;
    else AbortDoc(dc);
    // Read before DeleteDC, which could change the last error.
    if (!ok && error) *error = GetLastError();
    DeleteDC(dc);
    return ok;
}

std::string PicturesFolderNative() {
    wchar_t path[MAX_PATH] = {};
    // With CSIDL_FLAG_CREATE the system makes the user's Pictures folder when it is missing (a fresh
    // account, a Wine prefix); without it the call fails and the note would name no folder at all.
    if (SHGetFolderPathW(nullptr, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK)
        return Utf8FromWide(reinterpret_cast<const char16_t*>(path));
    // Else a Pictures folder in the user's profile, which the save makes: the note names where the
    // file goes, never an empty name.
    if (SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK)
        return Utf8FromWide(reinterpret_cast<const char16_t*>(path)) + "\\Pictures";
    // Else the working folder, the program's own (entered at start), where a save can always go.
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, path);
    // A result of MAX_PATH or more is the size needed, with no usable path in the buffer, so it
    // falls back to "." just as a failure does.
    return n > 0 && n < MAX_PATH ? Utf8FromWide(reinterpret_cast<const char16_t*>(path)) : std::string(".");
}

}  // namespace platform::win32
