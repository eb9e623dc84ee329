// Reading both forms of page file and writing the eight-bit form.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "diag/log.h"
#include "pages/load_pages.h"
#include "pages/page_colour_table.h"
#include "pages/page_file_writer.h"
#include "pages/page_header_check.h"

namespace {

// Closes the file on every way out of a load or a save.
class FileCloser {
public:
    explicit FileCloser(HFILE file) : file_(file) {}
    ~FileCloser() { Close(); }
    FileCloser(const FileCloser&) = delete;
    FileCloser& operator=(const FileCloser&) = delete;
    bool Close() {
        if (file_ == HFILE_ERROR) return true;
        const bool closed = _lclose(file_) != HFILE_ERROR;
        file_ = HFILE_ERROR;
        return closed;
    }

private:
    HFILE file_;
};

// Bytes actually read; a failed read counts as none.
std::size_t ReadUpTo(HFILE file, void* buffer, std::size_t count) {
    const long got = _hread(file, buffer, static_cast<long>(count));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// Rows of the file go bottom row first, like the buffer. Bytes the file lacks stay outline.
// Returns the bytes of rows the file held.
std::size_t ExpandOneBitRows(HFILE file, LONG width, LONG height, BYTE bit1, BYTE bit0, BYTE* pixels) {
    const std::size_t bytesPerLine = OneBitBytesPerLine(width);
    std::vector<BYTE> rows(bytesPerLine * height);
    const std::size_t got = ReadUpTo(file, rows.data(), rows.size());
    for (LONG row = 0; row < height; ++row) {
        const std::size_t start = row * bytesPerLine;
        const std::size_t count = got <= start ? 0 : std::min(bytesPerLine, got - start);
        if (count < bytesPerLine)
            LogMessage("LoadPages::LoadCOL : cnt %i  bytesperline %i", static_cast<int>(count),
                       static_cast<int>(bytesPerLine));
        const BYTE* in = rows.data() + start;
        BYTE* out = pixels + static_cast<std::size_t>(row) * width;
        const LONG supplied = std::min<LONG>(width, static_cast<LONG>(count * 8));
        for (LONG x = 0; x < supplied; ++x) out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? bit1 : bit0;
    }
    return got;
}

// What a file that came up short lacked, in pixel bytes and in rows of the file.
PageShortfall ShortfallOf(std::size_t got, std::size_t rowBytes, LONG height) {
    const std::size_t expected = rowBytes * static_cast<std::size_t>(height);
    if (got >= expected) return {};
    const std::size_t missing = expected - got;
    return PageShortfall{missing, expected, static_cast<int>((missing + rowBytes - 1) / rowBytes),
                         static_cast<int>(height)};
}

}  // namespace

int LoadPages::LoadCOL(const char* path) {
    ClearLastError();
    const HFILE file = _lopen(path, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) {
        LogLastError();
        return Refuse("cannot be opened");
    }
    FileCloser closer(file);

    PageFileFacts facts;
    facts.acceptedWidth = m_acceptedWidth;
    facts.acceptedHeight = m_acceptedHeight;
    facts.fileSize = _llseek(file, 0, FILE_END);
    if (facts.fileSize < 0 || _llseek(file, 0, FILE_BEGIN) != 0) return Refuse("cannot be read");

    BITMAPFILEHEADER fileHeader{};
    if (ReadUpTo(file, &fileHeader, sizeof fileHeader) != sizeof fileHeader) return Refuse("file shorter than its headers");
    if (fileHeader.bfType != kPageFileType) {
        LogMessage("LoadPages::LoadCOL : Wrong file type m_bmfhead.bfType %x BFTYPE %x", fileHeader.bfType,
                   kPageFileType);
        return Refuse("not a page file (type is not \"PG\")");
    }
    PageBitmapInfo info{};
    facts.fileHeader = fileHeader;
    facts.infoBytes = ReadUpTo(file, &info, sizeof info);
    facts.infoHeader = info.bmiHeader;
    if (std::string reason = CheckPageHeaders(facts); !reason.empty()) {
        LogMessage("LoadPages::LoadCOL : refused %s : %s", path, reason.c_str());
        return Refuse(std::move(reason));
    }

    const LONG width = info.bmiHeader.biWidth;
    const LONG height = info.bmiHeader.biHeight;
    const std::size_t pixelCount = static_cast<std::size_t>(width) * height;
    auto pixels = std::make_unique<BYTE[]>(pixelCount);
    const bool oneBit = info.bmiHeader.biBitCount == 1;
    if (_llseek(file, static_cast<LONG>(fileHeader.bfOffBits), FILE_BEGIN) != static_cast<LONG>(fileHeader.bfOffBits))
        return Refuse("cannot seek to the pixels");

    BYTE bit1 = m_byBit1Index;
    BYTE bit0 = m_byBit0Index;
    PageShortfall shortfall;
    if (oneBit) {
        const bool clearBitsAreOutline = info.bmiColors[0].rgbBlue == 0;
        bit1 = clearBitsAreOutline ? kUnfilledIndex : kOutlineIndex;
        bit0 = clearBitsAreOutline ? kOutlineIndex : kUnfilledIndex;
        const std::size_t got = ExpandOneBitRows(file, width, height, bit1, bit0, pixels.get());
        shortfall = ShortfallOf(got, OneBitBytesPerLine(width), height);
        for (int i = 0; i < 256; ++i)
            info.bmiColors[i] = RGBQUAD{PageColourTable[i].blue, PageColourTable[i].green, PageColourTable[i].red, 0};
        info.bmiHeader.biClrUsed = 0;
        info.bmiHeader.biBitCount = 8;
        fileHeader.bfOffBits = info.bmiHeader.biSize + 1038;
        info.bmiHeader.biSizeImage = static_cast<DWORD>(pixelCount);
        fileHeader.bfSize = info.bmiHeader.biSizeImage + fileHeader.bfOffBits;
    } else {
        // The headers stay as read, so the page is written back as it came (biSizeImage included).
        shortfall = ShortfallOf(ReadUpTo(file, pixels.get(), pixelCount), static_cast<std::size_t>(width), height);
    }

    m_bmfhead = fileHeader;
    m_bmp = info;
    m_lpDib = std::move(pixels);
    m_byBit1Index = bit1;
    m_byBit0Index = bit0;
    m_refusal.clear();
    m_shortfall = shortfall;
    return 1;
}

int LoadPages::SaveBMP(const char* path) {
    LogMessage("LoadPages::SaveBMP %s", path);
    if (!HasPage()) {
        LogMessage("LoadPages::SaveBMP : no page loaded, nothing written");
        return 0;
    }
    // The page is written beside its file and renamed over it, so a failure never costs the old page.
    const std::size_t pixelCount = static_cast<std::size_t>(Width()) * Height();
    if (ReplaceFileWith(path, {{&m_bmfhead, sizeof m_bmfhead}, {&m_bmp, sizeof m_bmp}, {m_lpDib.get(), pixelCount}}))
        return 1;
    const DWORD reason = GetLastError();
    LogLastError();
    SetLastError(reason);  // for the caller's report
    return 0;
}
