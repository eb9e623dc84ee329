// Puts a page of given bottom-up pixels into LoadPages as a loaded eight-bit page, without a file.
// Shared by the page tests and the page benchmarks.
#pragma once
#include <cstring>
#include <memory>
#include <vector>

#include "pages/load_pages.h"

inline void InstallPage(LoadPages& pages, LONG width, LONG height, const std::vector<BYTE>& bottomUpPixels) {
    pages.InitPalette();
    pages.m_bmfhead = BITMAPFILEHEADER{};
    pages.m_bmfhead.bfType = 'P' | ('G' << 8);
    pages.m_bmfhead.bfOffBits = 1078;
    pages.m_bmfhead.bfSize = static_cast<DWORD>(1078 + width * height);
    BITMAPINFOHEADER& info = pages.m_bmp.bmiHeader;
    info = BITMAPINFOHEADER{};
    info.biSize = 40;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 8;
    info.biSizeImage = static_cast<DWORD>(width * height);
    pages.m_lpDib = std::make_unique<BYTE[]>(info.biSizeImage);
    std::memcpy(pages.m_lpDib.get(), bottomUpPixels.data(), info.biSizeImage);
}
