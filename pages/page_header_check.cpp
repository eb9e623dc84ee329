/*
 * Checks a page file's headers and returns the first reason to refuse it, or an empty string. The
 * checks common to both forms run first, then the bit depth picks the one-bit or eight-bit rules.
 * Those rules rely on the size having been matched already.
 */
#include "pages/page_header_check.h"

#include <cstdio>

namespace {

std::string Describe(const char* format, long a, long b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

std::string CheckOneBit(const PageFileFacts& facts) {
    const BITMAPFILEHEADER& file = facts.fileHeader;
    // Two colours need 40 + 2 * 4 = 48 bytes behind the file header.
    if (facts.infoBytes < sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD)) return "colour table shorter than 2 entries";
    if (file.bfOffBits < kOneBitPixelOffset) return Describe("pixel offset %ld lies inside the headers", file.bfOffBits);
    // An offset equal to the file size passes: the file then holds no pixels, and the loader
    // reports them as a shortfall.
    if (file.bfOffBits > static_cast<unsigned long>(facts.fileSize))
        return Describe("pixel offset %ld past the end of the file (%ld bytes)", file.bfOffBits, facts.fileSize);
    return {};
}

std::string CheckEightBit(const PageFileFacts& facts) {
    const BITMAPFILEHEADER& file = facts.fileHeader;
    const BITMAPINFOHEADER& info = facts.infoHeader;
    if (facts.infoBytes < sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD))
        return "colour table shorter than 256 entries";
    // Zero is the format's way of saying the full table for the bit depth, here 256 entries.
    if (info.biClrUsed != 0 && info.biClrUsed != 256)
        return Describe("colour table of %ld entries, not 256", info.biClrUsed);
    // The pixels must follow the headers directly: 14 + 40 + 256 * 4 = 1078.
    if (file.bfOffBits != kEightBitPixelOffset) return Describe("pixel offset %ld, not 1078", file.bfOffBits);
    const unsigned long pixels = static_cast<unsigned long>(info.biWidth) * static_cast<unsigned long>(info.biHeight);
    // A larger image size is accepted; for an 844 x 588 page the least is 496272.
    if (info.biSizeImage < pixels)
        return Describe("image size %ld smaller than width x height (%ld)", info.biSizeImage, static_cast<long>(pixels));
    return {};
}

}  // namespace

std::string CheckPageHeaders(const PageFileFacts& facts) {
    const BITMAPINFOHEADER& info = facts.infoHeader;
    // Has to come first, since the later checks read fields that a shorter file would not have
    // filled.
    if (facts.infoBytes < sizeof(BITMAPINFOHEADER)) return "file shorter than its headers";
    if (info.biSize != sizeof(BITMAPINFOHEADER)) return Describe("info header size %ld, not 40", info.biSize);
    if (info.biBitCount != 1 && info.biBitCount != 8) return Describe("bit depth %ld, not 1 or 8", info.biBitCount);
    if (info.biCompression != BI_RGB) return Describe("compression %ld, not uncompressed", info.biCompression);
    if (info.biHeight < 0) return "negative height (rows stored top-down)";
    // Bitmap rows are padded to 4 bytes, so with such a width eight-bit rows have no padding and a
    // pixel's index is simply row * width + x.
    if (info.biWidth % 4 != 0) return Describe("width %ld not a multiple of 4", info.biWidth);
    if (info.biWidth != facts.acceptedWidth || info.biHeight != facts.acceptedHeight)
        return Describe("page size %ld x %ld", info.biWidth, info.biHeight) +
               Describe(", not %ld x %ld", facts.acceptedWidth, facts.acceptedHeight);
    return info.biBitCount == 1 ? CheckOneBit(facts) : CheckEightBit(facts);
}
