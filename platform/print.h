// Printing: the print dialog, printer drawing contexts at 300 dpi, documents and pages.
// The dialog offers every CUPS printer and a PDF file in the user's pictures folder; a printer context
// is a surface of the destination's printable area, and EndDoc sends its pages as one PDF document.
#pragma once
#include "platform/gdi.h"
#include "platform/memory.h"

constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD DM_ORIENTATION = 0x00000001;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;

struct DEVMODEA {
    char dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
};

struct PRINTDLGA {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    void* lpfnPrintHook;
    void* lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};

// The names block a dialog hands back: offsets in characters from the start of the block.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};

struct DOCINFOA {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
    LPCSTR lpszDatatype;
    DWORD fwType;
};

// With PD_RETURNDEFAULT: the default printer (the PDF file when there is none), shown to nobody.
// Otherwise the dialog, opened on the printer and orientation of the blocks passed in; FALSE when the
// user cancelled. PD_RETURNDC adds a context for the chosen printer. The blocks are GlobalAlloc'd and
// belong to the caller.
BOOL PrintDlgA(PRINTDLGA* request);
HDC ResetDCA(HDC hdc, const DEVMODEA* mode);
int StartDocA(HDC hdc, const DOCINFOA* doc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
// Ends the document unprinted. With ERROR_NOT_ENOUGH_MEMORY as the last error the parent is told that
// the picture was not printed for want of memory; otherwise nothing is shown.
int AbortDoc(HDC hdc);
