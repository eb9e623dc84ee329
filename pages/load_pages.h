// The one page image: its headers, its pixel buffers, the page file reader and writer, drawing,
// the clean marker and the two floods (fill and clear wipe).
#pragma once
#include <memory>
#include <string>

#include "pages/flood_options.h"
#include "pages/screen_geometry.h"
#include "platform/platform.h"

// The info header followed by a full 256-entry colour table, laid out as the drawing call reads it.
struct PageBitmapInfo {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};
static_assert(sizeof(PageBitmapInfo) == 1064);

// What a page file lacked behind its headers; the load keeps the missing pixels outline.
struct PageShortfall {
    std::size_t missingBytes = 0;  // pixel bytes the file should hold and does not
    std::size_t expectedBytes = 0;
    int incompleteRows = 0;  // rows of the file that lack some or all of their bytes
    int rows = 0;
    bool IsShort() const { return missingBytes != 0; }
};

// Bytes of one row of a one-bit page file: the width rounded up to 32 bits.
constexpr std::size_t OneBitBytesPerLine(LONG width) { return ((static_cast<std::size_t>(width) + 31) / 32) * 4; }

class LoadPagesBase {
public:
    virtual ~LoadPagesBase();
};

class LoadPages : public LoadPagesBase {
public:
    static constexpr LONG kPageWidth = layout::kPageWidth;
    static constexpr LONG kPageHeight = layout::kPageHeight;

    static LoadPages& Instance();
    // The one page as at process start: no page, the full page size, the usual flood. Tests only.
    static void ResetForTests();

    LoadPages();
    ~LoadPages() override;
    LoadPages(const LoadPages&) = delete;
    LoadPages& operator=(const LoadPages&) = delete;

    int InitPalette();
    int LoadCOL(const char* path);
    int SaveBMP(const char* path);
    int DrawPicDib(HDC hdc);
    int DrawPicDibToWindow(HWND window);

    int IsCleared();
    void MarkCleared();
    void MarkPainted();

    int IsPointOnDIBFillLocation(int x, int y, int colour);
    void FillPicDib(HWND window, int x, int y, int colour);
    void ClearPicDib(HWND window);

    bool HasPage() const { return m_lpDib != nullptr; }
    LONG Width() const { return m_bmp.bmiHeader.biWidth; }
    LONG Height() const { return m_bmp.bmiHeader.biHeight; }
    BYTE& Pixel(int x, int y) {
        return m_lpDib[static_cast<std::size_t>(Height() - 1 - y) * Width() + x];
    }

    // Why the last LoadCOL returned 0 ("" after a success), for the page tool.
    const std::string& RefusalReason() const { return m_refusal; }
    // What the last loaded file lacked (nothing after a whole file), for the page tool.
    const PageShortfall& Shortfall() const { return m_shortfall; }
    // The page size the loader accepts; tests use small pages.
    void AcceptPageSize(LONG width, LONG height);
    // Benchmarks switch the animation and the message checks off.
    void SetFloodOptions(const FloodOptions& options) { m_floodOptions = options; }

    BITMAPFILEHEADER m_bmfhead{};
    PageBitmapInfo m_bmp{};
    std::unique_ptr<BYTE[]> m_lpDib;
    std::unique_ptr<BYTE[]> m_lpDibWork;
    std::unique_ptr<BYTE[]> m_lpDibPrint;
    BYTE m_byBit1Index = 0;
    BYTE m_byBit0Index = 0;

private:
    int Refuse(std::string reason);

    LONG m_acceptedWidth = kPageWidth;
    LONG m_acceptedHeight = kPageHeight;
    std::string m_refusal;
    PageShortfall m_shortfall;
    FloodOptions m_floodOptions;
};
