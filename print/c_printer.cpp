#include "print/c_printer.h"

#include <cstdint>
#include <new>

#include "diag/log.h"
#include "pages/load_pages.h"
#include "pages/screen_geometry.h"
#include "print/print_pic_dib_bottom.h"

namespace {

// The record sizes the dialog and the document calls were designed with.
constexpr DWORD kPrintDlgSize = 66;
constexpr int kDocInfoSize = 20;
// PD_RETURNDEFAULT makes PrintDlgA describe the default printer without showing a dialog.
constexpr DWORD kDefaultPass = PD_RETURNDEFAULT | PD_RETURNDC;
constexpr DWORD kDialogPass = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE;

// Cuts a handle down to an int for the log's %i; the result is not fit for turning back into a
// handle.
int AsNumber(const void* handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle)); }

}  // namespace

// The right and bottom fields hold width and height, not edges. A 3000 by 2000 page and an 844 by
// 588 bitmap give width 2250, height 588 * 2250 / 844 = 1567, left 375 and top 216. A bitmap of
// zero width gets height 0 instead of a division by zero.
RECT SizeOnPrinter(int xPage, int yPage, const RECT& bitmap) {
    const LONG width = xPage * 3 / 4;
    const LONG height = bitmap.right != 0 ? bitmap.bottom * width / bitmap.right : 0;
    return RECT{(xPage - width) / 2, (yPage - height) / 2, width, height};
}

// m_busy is set before the body runs the job. During construction the virtual GetBitmapRect
// resolves to CPrinter's own version, even for a derived object.
CPrinter::CPrinter(HWND owner, const char* documentName, BusyPattern busy) : m_busy(busy) {
    if (PrintJob(owner, documentName) == 1) LogMessage("CPrinter::CPrinter error trying to print");
}

CPrinter::~CPrinter() = default;

void CPrinter::GetBitmapRect(RECT* rect) { *rect = RECT{0, 0, layout::kPageWidth, layout::kPageHeight}; }

HDC CPrinter::GetPrinterDC(HWND owner) {
    m_printDlg = PRINTDLGA{};
    m_printDlg.lStructSize = kPrintDlgSize;
    m_printDlg.hwndOwner = owner;
    m_printDlg.nCopies = 1;
    m_printDlg.Flags = kDefaultPass;
    ClearLastError();
    // Short of memory the dialog would only fail again; the parent has been told once.
    if (!PrintDlgA(&m_printDlg) && GetLastError() == ERROR_NOT_ENOUGH_MEMORY) return nullptr;
    // Without a device mode there is nothing to preset; the dialog still opens.
    if (auto* mode = static_cast<DEVMODEA*>(GlobalLock(m_printDlg.hDevMode))) {
        mode->dmFields |= DM_ORIENTATION;
        mode->dmOrientation = DMORIENT_LANDSCAPE;
        ResetDCA(m_printDlg.hDC, mode);
        GlobalUnlock(m_printDlg.hDevMode);
    }
    // The silent pass's context only carried the preset; a page-sized context is not kept for nothing.
    if (m_printDlg.hDC != nullptr) DeleteDC(m_printDlg.hDC);
    m_printDlg.hDC = nullptr;
    m_printDlg.Flags = kDialogPass;
    if (!PrintDlgA(&m_printDlg)) return nullptr;
    return m_printDlg.hDC;
}

void CPrinter::BitmapSizing(RECT* rect) {
    LogMessage("CPrinter::BitmapSizing BEGIN");
    LogMessage("rcBMPBottom-> left %i top %i right %i bottom %i ", static_cast<int>(rect->left),
               static_cast<int>(rect->top), static_cast<int>(rect->right), static_cast<int>(rect->bottom));
    const int xPage = GetDeviceCaps(m_printDlg.hDC, HORZRES);
    const int yPage = GetDeviceCaps(m_printDlg.hDC, VERTRES);
    LogMessage("GetDeviceCaps : xPage %i  yPage %i", xPage, yPage);
    const RECT sized = SizeOnPrinter(xPage, yPage, *rect);
    LogMessage("rcBMP.left %i  top %i  right %i  bottom %i", static_cast<int>(sized.left), static_cast<int>(sized.top),
               static_cast<int>(sized.right), static_cast<int>(sized.bottom));
    *rect = sized;
}

void CPrinter::ReleaseDialogBlocks() {
    if (m_printDlg.hDevMode != nullptr) GlobalFree(m_printDlg.hDevMode);
    if (m_printDlg.hDevNames != nullptr) GlobalFree(m_printDlg.hDevNames);
    // Nulled so that a second call does not free the same blocks again.
    m_printDlg.hDevMode = nullptr;
    m_printDlg.hDevNames = nullptr;
}

bool CPrinter::RenderPage(HDC hdc) {
    try {
        RECT picture;
        GetBitmapRect(&picture);
        BitmapSizing(&picture);
        const RECT copy = picture;
        PrintPicDibBottom(LoadPages::Instance(), hdc, picture, copy);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int CPrinter::PrintJob(HWND owner, const char* documentName) {
    HDC hdc = GetPrinterDC(owner);
    if (hdc == nullptr) {
        LogMessage("CPrinter::CPrinter: Unable to get a printer DC");
        ReleaseDialogBlocks();
        return 1;
    }
    LogMessage("Pinter: m_printDlg.hDC %i", AsNumber(hdc));
    m_docInfo = DOCINFOA{};
    m_docInfo.cbSize = kDocInfoSize;
    m_docInfo.lpszDocName = documentName;
    if (m_busy.begin != nullptr) m_busy.begin(owner);

    bool failed = false;
    ClearLastError();
    if (StartDocA(hdc, &m_docInfo) <= 0) {
        LogMessage("Printer error: StartDoc failed");
        LogLastError();
        failed = true;
    } else if (StartPage(hdc) <= 0) {
        LogMessage("CPrinter::CPrinter: StartPage failed");
        failed = true;
    } else if (!RenderPage(hdc)) {
        // A page short of its picture must not go out; the platform tells the parent why.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        LogLastError();
        LogMessage("Printer error: out of memory, the document is abandoned");
        AbortDoc(hdc);
        failed = true;
    }
    ClearLastError();
    if (EndPage(hdc) > 0) {
        // The document goes to the printer or the file only here, so this is where a refusal shows.
        if (EndDoc(hdc) <= 0) {
            LogLastError();
            LogMessage("Printer error: EndDoc failed");
            failed = true;
        }
    } else {
        // A page that did not end is a picture that was not printed.
        LogLastError();
        LogMessage("Printer error: EndPage failed");
        failed = true;
    }

    if (m_busy.end != nullptr) m_busy.end(owner);
    DeleteDC(hdc);
    m_printDlg.hDC = nullptr;
    ReleaseDialogBlocks();
    return failed ? 1 : 0;
}
