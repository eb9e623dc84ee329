/*
 * Holds the state of the one page and puts it on the screen. A load fills the headers and the
 * pixel buffer together, so drawing checks only that a buffer exists and then hands both to GDI.
 * The clean marker sits in a reserved field of the file header, so it goes to disk and comes back
 * with the page.
 */
#include "pages/load_pages.h"

#include "diag/log.h"
#include "pages/page_colour_table.h"
#include "pages/screen_geometry.h"

LoadPagesBase::~LoadPagesBase() = default;

LoadPages& LoadPages::Instance() {
    static LoadPages instance;
    return instance;
}

void LoadPages::ResetForTests() {
    LoadPages& pages = Instance();
    pages.m_bmfhead = {};
    pages.m_bmp = {};
    pages.m_lpDib.reset();
    pages.m_lpDibWork.reset();
    pages.m_lpDibPrint.reset();
    pages.m_byBit1Index = 0;
    pages.m_byBit0Index = 0;
    pages.m_acceptedWidth = kPageWidth;
    pages.m_acceptedHeight = kPageHeight;
    pages.m_refusal.clear();
    pages.m_shortfall = {};
    pages.m_floodOptions = {};
}

LoadPages::LoadPages() = default;
LoadPages::~LoadPages() = default;

// Copied field by field because RGBQUAD stores blue first while the table starts with red.
int LoadPages::InitPalette() {
    for (int i = 0; i < 256; ++i) {
        m_bmp.bmiColors[i].rgbRed = PageColourTable[i].red;
        m_bmp.bmiColors[i].rgbGreen = PageColourTable[i].green;
        m_bmp.bmiColors[i].rgbBlue = PageColourTable[i].blue;
    }
    return 1;
}

int LoadPages::IsCleared() { return m_bmfhead.bfReserved1; }
void LoadPages::MarkCleared() { m_bmfhead.bfReserved1 = 1; }
void LoadPages::MarkPainted() { m_bmfhead.bfReserved1 = 0; }

void LoadPages::AcceptPageSize(LONG width, LONG height) {
    m_acceptedWidth = width;
    m_acceptedHeight = height;
}

// Returns 0 so that a loader can refuse in one return statement, with the reason kept for
// RefusalReason().
int LoadPages::Refuse(std::string reason) {
    m_refusal = std::move(reason);
    return 0;
}

int LoadPages::DrawPicDib(HDC hdc) {
    if (!HasPage()) return 0;
    const int result = StretchDIBits(hdc, layout::kPageLeft, layout::kPageTop, Width(), Height(), 0, 0, Width(),
                                     Height(), m_lpDib.get(), reinterpret_cast<const BITMAPINFO*>(&m_bmp),
                                     DIB_RGB_COLORS, SRCCOPY);
    if (result == GDI_ERROR) {
        LogLastError();
        return 0;
    }
    return 1;
}

int LoadPages::DrawPicDibToWindow(HWND window) {
    HDC hdc = GetDC(window);
    // The result is held so that the DC is released whether or not the drawing worked.
    const int result = DrawPicDib(hdc);
    ReleaseDC(window, hdc);
    return result;
}
