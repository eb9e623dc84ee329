/*
 * Builds a framed copy of the loaded page in memory and stretches it onto the printer. The pixels
 * pass through two buffers owned by the LoadPages object: the work buffer takes the page with its
 * unfilled index replaced, and the print buffer takes those rows set inside a border. Both are
 * allocated anew on each call and stay with that object afterwards. The drawing uses a changed
 * copy of the page's bitmap header.
 */
#include "print/print_pic_dib_bottom.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "diag/log.h"
#include "pages/page_colour_table.h"

namespace {

constexpr int kFrame = 6;
// An index into the page's colour table, not a brightness.
constexpr BYTE kWhite = 56;

int AsNumber(const void* pointer) { return static_cast<int>(reinterpret_cast<std::intptr_t>(pointer)); }

}  // namespace

int PrintPicDibBottom(LoadPages& pages, HDC hdc, RECT rcDraw, RECT rcDrawTop) {
    LogMessage("rcDraw.left %i top %i right %i bottom %i", static_cast<int>(rcDraw.left), static_cast<int>(rcDraw.top),
               static_cast<int>(rcDraw.right), static_cast<int>(rcDraw.bottom));
    LogMessage("rcDrawTop.left %i top %i right %i bottom %i", static_cast<int>(rcDrawTop.left),
               static_cast<int>(rcDrawTop.top), static_cast<int>(rcDrawTop.right), static_cast<int>(rcDrawTop.bottom));
    const LONG width = pages.HasPage() ? pages.Width() : 0;
    const LONG height = pages.HasPage() ? pages.Height() : 0;
    // The frame is added on both sides, so an 844 by 588 page becomes 856 by 600. DIB rows are
    // padded to four bytes while the rows here are packed, so the width must stay a multiple of
    // four.
    const LONG printWidth = width + 2 * kFrame;
    const LONG printHeight = height + 2 * kFrame;
    const std::size_t imageSize = static_cast<std::size_t>(printWidth) * printHeight;
    const std::size_t pixelCount = static_cast<std::size_t>(width) * height;
    const DWORD biSizeImage = pages.m_bmp.bmiHeader.biSizeImage;

    // The old buffer is freed first, so that the old and the new one are not held together.
    pages.m_lpDibPrint.reset();
    pages.m_lpDibPrint = std::make_unique<BYTE[]>(imageSize);  // zeroed: index 0, the frame's black
    LogMessage("LoadPages::PrintPicDibBottom : m_lpDibPrint %i  imageSize %i  m_bmp.bmiHeader.biSizeImage %i",
               AsNumber(pages.m_lpDibPrint.get()), static_cast<int>(imageSize), static_cast<int>(biSizeImage));
    pages.m_lpDibWork.reset();
    // biSizeImage may be 0 for an uncompressed bitmap, so the pixel count sets the lower limit for
    // the copy below.
    pages.m_lpDibWork = std::make_unique<BYTE[]>(std::max<std::size_t>(biSizeImage, pixelCount));
    LogMessage("LoadPages::PrintPicDibBottom : ZeroMemory");
    // Without a page the sizes were taken as 0, so the allocations above were still valid, just
    // small.
    if (!pages.HasPage()) {
        LogMessage("LoadPages::PrintPicDibBottom : !m_lpDib : no bitmap loaded");
        return 0;
    }

    const BYTE* page = pages.m_lpDib.get();
    BYTE* work = pages.m_lpDibWork.get();
    std::transform(page, page + pixelCount, work, [](BYTE index) { return index == kUnfilledIndex ? kWhite : index; });
    LogMessage("LoadPages::PrintPicDibBottom : CONVERT GREY TO WHITE");

    BYTE* print = pages.m_lpDibPrint.get();
    for (LONG row = 0; row < height; ++row) {
        // Each row lands six rows up and six pixels in: row 0 of an 844 wide page starts at 6 *
        // 856 + 6 = 5142. The bytes left untouched form the frame.
        std::memcpy(print + static_cast<std::size_t>(row + kFrame) * printWidth + kFrame,
                    work + static_cast<std::size_t>(row) * width, static_cast<std::size_t>(width));
    }
    LogMessage("LoadPages::PrintPicDibBottom : COPY TO PRINTER DIB FOR BORDER");

    // A copy, colour table included, so the page's own header keeps its size.
    PageBitmapInfo header = pages.m_bmp;
    header.bmiHeader.biWidth = printWidth;
    header.bmiHeader.biHeight = printHeight;
    // Zero is allowed for uncompressed bitmaps and avoids carrying over the size of the unframed
    // page.
    header.bmiHeader.biSizeImage = 0;
    LogMessage("LoadPages::PrintPicDibBottom : MODIFY BMP STRUCTURE");

    // The drawing call is the one place a fault in the printer's drawing may surface; the job must
    // still end its page.
    try {
        // rcDraw.right and rcDraw.bottom are passed as width and height, as SizeOnPrinter delivers
        // them.
        const int lines = StretchDIBits(hdc, rcDraw.left, rcDraw.top, rcDraw.right, rcDraw.bottom, 0, 0, printWidth,
                                        printHeight, print, reinterpret_cast<const BITMAPINFO*>(&header),
                                        DIB_RGB_COLORS, SRCCOPY);
        LogMessage("LoadPages::PrintPicDibBottom : after StretchDIBits NO ERROR: LINES PRINTED: nError %i (lines) == "
                   "biHeight %i ; GDI_ERROR %i",
                   lines, static_cast<int>(printHeight), GDI_ERROR);
        return 1;
    } catch (...) {
        LogMessage("LoadPages::PrintPicDibBottom :  ERROR3: StretchDIBits nError %i (lines) == biHeight %i ; "
                   "GDI_ERROR %i",
                   0, static_cast<int>(printHeight), GDI_ERROR);
        return 0;
    }
}
