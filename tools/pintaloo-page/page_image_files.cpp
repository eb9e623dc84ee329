#include "tools/pintaloo-page/page_image_files.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>
#include <cstdio>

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
    error = SystemErrorText(GetLastError());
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
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(status);
        return false;
    }
    return true;
}
