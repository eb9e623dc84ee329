/*
 * Turns a picture file into grey levels for an import, and writes finished pages as one-bit
 * bitmaps or PNGs. Reading runs in a fixed order of decoding, fitting and scaling. Each writer
 * first builds its output in memory, then hands it to WriteOutput, which chooses between standard
 * output and replacing a file. Failures come back as false with the reason in error.
 */
#include "tools/pintaloo-page/page_image_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pages/load_pages.h"
#include "pages/page_file_writer.h"
#include "pages/page_header_check.h"
#include "platform/language.h"
#include "tools/pintaloo-page/grey_picture.h"
#include "tools/pintaloo-page/picture_decoder.h"
#include "tools/pintaloo-page/png_encoder.h"

std::string TooLargeText(int width, int height, long long mostPixels) {
    // The limit is shown in whole megapixels by integer division, so 50'000'000 reads as 50.
    return FillIn(Tr("refused: %s x %s pixels is over %s megapixels; make the picture smaller"),
                  {std::to_string(width), std::to_string(height), std::to_string(mostPixels / 1'000'000)});
}

bool ReadPictureGrey(const std::string& path, int boxWidth, int boxHeight, long long mostPixels,
                     std::vector<std::uint8_t>& grey, int& width, int& height, std::string& error) {
    GreyPicture picture;
    if (!DecodePictureGrey(path, mostPixels, picture, error)) return false;
    // width and height are outputs set here from the picture's own size, so the scaling has to
    // come after.
    FitInBox(picture.width, picture.height, boxWidth, boxHeight, width, height);
    grey = ScaleGrey(picture, width, height).levels;
    return true;
}

namespace {

// The reports use the C library's texts of the errors the file calls name, the same words on every system.
std::string ErrorText(DWORD code) {
    // A sharing violation has words of its own because no errno value says it; codes not listed
    // fall back to the system's text.
    switch (code) {
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: return std::strerror(ENOENT);
        case ERROR_ACCESS_DENIED: return std::strerror(EACCES);
        case ERROR_DISK_FULL: return std::strerror(ENOSPC);
        case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS: return std::strerror(EEXIST);
        case ERROR_SHARING_VIOLATION: return Tr("in use by another program");
        case ERROR_TOO_MANY_OPEN_FILES: return std::strerror(EMFILE);
        case ERROR_NOT_ENOUGH_MEMORY: return std::strerror(ENOMEM);
        default: return SystemErrorText(code);
    }
}

// The file replaced whole (beside it, then renamed over it), or the bytes on standard output.
bool WriteOutput(const std::string& path, std::initializer_list<FilePart> parts, std::string& error) {
    if (IsStandardOutput(path)) {
        // Cleared so that a value left by an earlier call isn't reported as this failure; if the
        // write sets none, EIO stands in below.
        errno = 0;
        // A short write ends the loop and leaves the stream's error flag set, which the ferror
        // test below picks up.
        for (const FilePart& part : parts)
            if (part.size != 0 && std::fwrite(part.data, 1, part.size, stdout) != part.size) break;
        // The flush forces buffered bytes out, so a full disk is noticed here and not after
        // success was returned.
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
        error = std::strerror(errno != 0 ? errno : EIO);
        std::clearerr(stdout);
        return false;
    }
    if (ReplaceFileWith(path.c_str(), parts)) return true;
    // Read straight after the failed call, before another system call can overwrite it.
    error = ErrorText(GetLastError());
    return false;
}

}  // namespace

// Just the bare dash counts; ./- still names a file.
bool IsStandardOutput(const std::string& path) { return path == "-"; }

bool WriteOneBitPage(const std::string& path, const LineArt& page, std::string& error) {
    const std::size_t bytesPerLine = OneBitBytesPerLine(page.width);
    BITMAPFILEHEADER file{};
    file.bfType = kPageFileType;
    file.bfOffBits = kOneBitPixelOffset;
    file.bfSize = static_cast<DWORD>(kOneBitPixelOffset + bytesPerLine * page.height);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = page.width;
    // A positive height means the rows are stored bottom row first, which the loop below follows.
    info.biHeight = page.height;
    info.biPlanes = 1;
    info.biBitCount = 1;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(bytesPerLine * page.height);
    info.biClrUsed = 2;
    // Entry 0 is black and entry 1 white, so a clear bit shows as outline and a set bit as paper.
    const RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::vector<std::uint8_t> rows(bytesPerLine * page.height, 0);
    // Rows start as zeros and only paper sets a bit, so the padding stays clear. The leftmost
    // pixel is the highest bit: x = 10 sets 0x20 in byte 1 of its row.
    for (int row = 0; row < page.height; ++row)
        for (int x = 0; x < page.width; ++x)
            if (!page.At(x, page.height - 1 - row)) rows[row * bytesPerLine + x / 8] |= 0x80 >> (x % 8);
    // The parts go out in file order; the first three take 14 + 40 + 8 = 62 bytes, and
    // kOneBitPixelOffset has to equal that sum.
    return WriteOutput(path,
                       {{&file, sizeof file}, {&info, sizeof info}, {colours, sizeof colours}, {rows.data(), rows.size()}},
                       error);
}

bool WritePagePng(const std::string& path, LoadPages& pages, std::string& error) {
    const int width = pages.Width();
    const int height = pages.Height();
    // The cast comes first so that the whole product is computed in size_t and not in int.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* at = rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const RGBQUAD& c = pages.m_bmp.bmiColors[pages.Pixel(x, y)];
            *at++ = c.rgbRed;
            *at++ = c.rgbGreen;
            *at++ = c.rgbBlue;
        }
    const std::vector<std::uint8_t> png = EncodePng(rgb, width, height);
    return WriteOutput(path, {{png.data(), png.size()}}, error);
}
