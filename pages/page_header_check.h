// Whether the headers of a page file describe a page the reader can take without reading outside
// the file or its buffers.
#pragma once
#include <cstddef>
#include <string>

#include "platform/gdi.h"

struct PageFileFacts {
    BITMAPFILEHEADER fileHeader{};
    BITMAPINFOHEADER infoHeader{};
    std::size_t infoBytes = 0;  // bytes of the info header and colour table that the file holds
    long fileSize = 0;
    LONG acceptedWidth = 0;
    LONG acceptedHeight = 0;
};

constexpr WORD kPageFileType = 'P' | ('G' << 8);
constexpr DWORD kEightBitPixelOffset = 1078;
constexpr DWORD kOneBitPixelOffset = 62;  // both headers and two colour entries

// Empty when the page can be read; otherwise why it is refused. The file type is checked before.
std::string CheckPageHeaders(const PageFileFacts& facts);
