/*
 * Decodes a picture through gdk-pixbuf into one grey level per pixel, testing the size limit
 * before the pixels are loaded.
 */
#include <gdk-pixbuf/gdk-pixbuf.h>

#include "tools/pintaloo-page/picture_decoder.h"

bool DecodePictureGrey(const std::string& path, long long mostPixels, GreyPicture& picture, std::string& error) {
    int fileWidth = 0;
    int fileHeight = 0;
    // Decoding a huge picture takes gigabytes.
    if (gdk_pixbuf_get_file_info(path.c_str(), &fileWidth, &fileHeight) &&
        static_cast<long long>(fileWidth) * fileHeight > mostPixels) {
        error = TooLargeText(fileWidth, fileHeight, mostPixels);
        return false;
    }
    // A file whose format the size query did not recognise gets here too; the load then fails and
    // its GError gives the reason.
    GError* failure = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(path.c_str(), &failure);
    if (!pixbuf) {
        // The message is copied into error before the GError that owns it is freed.
        error = failure ? failure->message : "cannot be read";
        if (failure) g_error_free(failure);
        return false;
    }
    picture.width = gdk_pixbuf_get_width(pixbuf);
    picture.height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    // Rows may be padded, so each one starts at y * stride and not at y * width * channels.
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    picture.levels.assign(static_cast<std::size_t>(picture.width) * picture.height, 255);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const guchar* p = pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * channels;
            // With fewer than three channels the first is the grey level and serves as red, green
            // and blue. Alpha, if there is any, is the last channel; without it the pixel counts
            // as opaque.
            picture.levels[static_cast<std::size_t>(y) * picture.width + x] =
                channels >= 3 ? GreyOverWhite(p[0], p[1], p[2], alpha ? p[channels - 1] : 255)
                              : GreyOverWhite(p[0], p[0], p[0], alpha ? p[channels - 1] : 255);
        }
    // The pixels belong to the pixbuf, so it is released only after the loop has read them.
    g_object_unref(pixbuf);
    return true;
}
