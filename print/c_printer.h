// One Print command: the print dialog (preset to landscape), one page with the picture at three
// quarters of the printable width, centred. Failures are logged; the parent is told of a picture that
// was not printed.
#pragma once
#include "platform/platform.h"
#include "platform/print.h"

// The busy pattern the job runs the page in once a printer is chosen: the caller's, which shows the
// wait cursor and keeps input from the owner until the page has gone.
struct BusyPattern {
    void (*begin)(HWND window);
    void (*end)(HWND window);
};

class CPrinter {
public:
    // Runs the whole job; logs when it failed.
    CPrinter(HWND owner, const char* documentName, BusyPattern busy);
    virtual ~CPrinter();
    CPrinter(const CPrinter&) = delete;
    CPrinter& operator=(const CPrinter&) = delete;

    // 0 printed, 1 failed.
    int PrintJob(HWND owner, const char* documentName);
    // The context of the printer the user chose, or null when they cancelled.
    HDC GetPrinterDC(HWND owner);
    // The page's size in pixels: 0, 0, 844, 588.
    virtual void GetBitmapRect(RECT* rect);
    // In: the page's rectangle. Out: left, top, width and height on the printer.
    void BitmapSizing(RECT* rect);

    PRINTDLGA m_printDlg{};
    DOCINFOA m_docInfo{};

private:
    BusyPattern m_busy;

    void ReleaseDialogBlocks();
    // Sizes the picture and draws it on the page; false when memory ran out on the way.
    bool RenderPage(HDC hdc);
};

// Three quarters of the printable width, the bitmap's proportions, centred: left, top, width, height.
RECT SizeOnPrinter(int xPage, int yPage, const RECT& bitmap);
