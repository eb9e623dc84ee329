#include "tools/pintaloo-page/page_image_files.h"

#include <cairo.h>
#include <fcntl.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pages/load_pages.h"
#include "pages/page_file_writer.h"
#include "pages/page_header_check.h"

bool ReadPictureGrey(const std::string& path, int boxWidth, int boxHeight, long long mostPixels,
                     std::vector<std::uint8_t>& grey, int& width, int& height, std::string& error) {
    int fileWidth = 0;
    int fileHeight = 0;
    // Decoding a huge picture takes gigabytes before any scaling could help.
    if (gdk_pixbuf_get_file_info(path.c_str(), &fileWidth, &fileHeight) &&
        static_cast<long long>(fileWidth) * fileHeight > mostPixels) {
        char text[160];
        std::snprintf(text, sizeof text, "refused: %d x %d pixels is over %lld megapixels; make the picture smaller",
                      fileWidth, fileHeight, mostPixels / 1'000'000);
        error = text;
        return false;
    }
    GError* failure = nullptr;
    GdkPixbuf* picture = gdk_pixbuf_new_from_file(path.c_str(), &failure);
    if (!picture) {
        error = failure ? failure->message : "cannot be read";
        if (failure) g_error_free(failure);
        return false;
    }
    const double scale = std::min(double(boxWidth) / gdk_pixbuf_get_width(picture),
                                  double(boxHeight) / gdk_pixbuf_get_height(picture));
    width = std::max(1, int(gdk_pixbuf_get_width(picture) * scale));
    height = std::max(1, int(gdk_pixbuf_get_height(picture) * scale));
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(picture, width, height, GDK_INTERP_BILINEAR);
    g_object_unref(picture);
    if (!scaled) {
        error = "cannot be scaled";
        return false;
    }
    const int channels = gdk_pixbuf_get_n_channels(scaled);
    const bool alpha = gdk_pixbuf_get_has_alpha(scaled);
    const int stride = gdk_pixbuf_get_rowstride(scaled);
    const guchar* pixels = gdk_pixbuf_read_pixels(scaled);
    grey.assign(static_cast<std::size_t>(width) * height, 255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const guchar* p = pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * channels;
            const int level = channels >= 3 ? (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000 : p[0];
            const int cover = alpha ? p[channels - 1] : 255;
            grey[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint8_t>((level * cover + 255 * (255 - cover)) / 255);
        }
    g_object_unref(scaled);
    return true;
}

namespace {

// The tool runs on Linux: its reports use the Linux texts of the errors the file calls name.
std::string LinuxErrorText(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND: case ERROR_PATH_NOT_FOUND: return std::strerror(ENOENT);
        case ERROR_ACCESS_DENIED: return std::strerror(EACCES);
        case ERROR_DISK_FULL: return std::strerror(ENOSPC);
        case ERROR_FILE_EXISTS: case ERROR_ALREADY_EXISTS: return std::strerror(EEXIST);
        case ERROR_SHARING_VIOLATION: return "in use by another program";
        case ERROR_TOO_MANY_OPEN_FILES: return std::strerror(EMFILE);
        case ERROR_NOT_ENOUGH_MEMORY: return std::strerror(ENOMEM);
        default: return SystemErrorText(code);
    }
}

cairo_status_t WriteToFd(void* closure, const unsigned char* data, unsigned int length) {
    const int fd = *static_cast<int*>(closure);
    while (length > 0) {
        const ssize_t put = ::write(fd, data, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += put;
        length -= static_cast<unsigned int>(put);
    }
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool WriteOneBitPage(const std::string& path, const LineArt& page, std::string& error) {
    const std::size_t bytesPerLine = OneBitBytesPerLine(page.width);
    BITMAPFILEHEADER file{};
    file.bfType = kPageFileType;
    file.bfOffBits = kOneBitPixelOffset;
    file.bfSize = static_cast<DWORD>(kOneBitPixelOffset + bytesPerLine * page.height);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = page.width;
    info.biHeight = page.height;
    info.biPlanes = 1;
    info.biBitCount = 1;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(bytesPerLine * page.height);
    info.biClrUsed = 2;
    const RGBQUAD colours[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    std::vector<std::uint8_t> rows(bytesPerLine * page.height, 0);
    for (int row = 0; row < page.height; ++row)
        for (int x = 0; x < page.width; ++x)
            if (!page.At(x, page.height - 1 - row)) rows[row * bytesPerLine + x / 8] |= 0x80 >> (x % 8);
    if (ReplaceFileWith(path.c_str(), {{&file, sizeof file},
                                       {&info, sizeof info},
                                       {colours, sizeof colours},
                                       {rows.data(), rows.size()}}))
        return true;
    error = LinuxErrorText(GetLastError());
    return false;
}

bool WritePagePng(const std::string& path, LoadPages& pages, std::string& error) {
    const int width = pages.Width();
    const int height = pages.Height();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(surface));
        cairo_surface_destroy(surface);
        return false;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const RGBQUAD& c = pages.m_bmp.bmiColors[pages.Pixel(x, y)];
            row[x] = (std::uint32_t(c.rgbRed) << 16) | (std::uint32_t(c.rgbGreen) << 8) | c.rgbBlue;
        }
    }
    cairo_surface_mark_dirty(surface);
    // Not blocking on a named pipe put in the file's place, and only into a regular file.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = fd < 0 ? std::strerror(errno == ENXIO ? EACCES : errno) : "refused: not a regular file";
        if (fd >= 0) ::close(fd);
        cairo_surface_destroy(surface);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    cairo_status_t status = ::ftruncate(fd, 0) == 0 ? cairo_surface_write_to_png_stream(surface, WriteToFd, &fd)
                                                    : CAIRO_STATUS_WRITE_ERROR;
    const int writeError = errno;
    cairo_surface_destroy(surface);
    if (::close(fd) != 0 && status == CAIRO_STATUS_SUCCESS) status = CAIRO_STATUS_WRITE_ERROR;
    if (status != CAIRO_STATUS_SUCCESS) {
        error = status == CAIRO_STATUS_WRITE_ERROR ? std::strerror(writeError) : cairo_status_to_string(status);
        return false;
    }
    return true;
}
