/*
 * Implements the in-memory picture and its output as BMP or PNG. Pixels are kept with straight
 * alpha, so blend has to weigh colours by it and EncodePng has to premultiply for cairo. The
 * encoders return bytes in memory, which callers embed directly or pass to WriteFile; WritePng
 * joins the two steps for PNG. An empty result from EncodePng stands for failure.
 */
#include "tools/resgen/image.h"

#include <cairo.h>

#include <cstdio>

namespace resgen {

Image::Image(int w, int h, Rgba fill) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}

// at() checks no bounds, so the rectangle must lie wholly inside this picture.
Image Image::crop(int x, int y, int w, int h) const {
    Image out(w, h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) out.at(col, row) = at(x + col, y + row);
    return out;
}

// Pixels that fall outside are skipped, so the position may be negative or overhang. Alpha is
// copied along with the colour, not blended.
void Image::paste(const Image& from, int x, int y) {
    for (int row = 0; row < from.height; ++row)
        for (int col = 0; col < from.width; ++col) {
            int tx = x + col, ty = y + row;
            if (tx >= 0 && ty >= 0 && tx < width && ty < height) at(tx, ty) = from.at(col, row);
        }
}

void Image::blend(const Image& from, int x, int y) {
    for (int row = 0; row < from.height; ++row)
        for (int col = 0; col < from.width; ++col) {
            const int tx = x + col, ty = y + row;
            if (tx < 0 || ty < 0 || tx >= width || ty >= height) continue;
            const Rgba& s = from.at(col, row);
            Rgba& d = at(tx, ty);
            // The lower pixel contributes only what the upper one lets through. White at alpha 128
            // over opaque black gives outA = 128 + 255 * 127 / 255 = 255 and channels of 255 * 128
            // / 255 = 128. Over a fully transparent pixel, outA is the upper alpha and the upper
            // colour comes through unchanged.
            const int a = s.a, outA = a + d.a * (255 - a) / 255;
            // Both pixels are transparent here, and mix would divide by zero.
            if (outA == 0) continue;
            auto mix = [&](int sc, int dc) { return static_cast<std::uint8_t>((sc * a + dc * d.a * (255 - a) / 255) / outA); };
            // The new pixel is complete before it is assigned, because mix still reads the old
            // d.a.
            d = Rgba{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<std::uint8_t>(outA)};
        }
}

// Unlike paste and blend this does not clip: the rectangle must lie inside the picture.
void Image::fillRect(int x, int y, int w, int h, Rgba colour) {
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) at(col, row) = colour;
}

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(value & 0xFF);
    out.push_back((value >> 8) & 0xFF);
}

void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

static std::vector<std::uint8_t> EncodeBmp(const Image& image, int bytesPerPixel) {
    // BMP rows are padded to a multiple of four bytes: 5 pixels of 3 bytes are 15, and (15 + 3) /
    // 4 * 4 = 16.
    const std::uint32_t rowBytes = (image.width * bytesPerPixel + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * image.height;
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte information header, and so also the offset of
    // the pixels given below.
    PutLe32(out, 54 + imageBytes);
    PutLe32(out, 0);
    PutLe32(out, 54);
    PutLe32(out, 40);
    PutLe32(out, image.width);
    // A positive height declares the rows bottom-up, which is why the pixel loop starts at the
    // last row.
    PutLe32(out, image.height);
    PutLe16(out, 1);
    PutLe16(out, bytesPerPixel * 8);
    PutLe32(out, 0);
    PutLe32(out, imageBytes);
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, 0);
    PutLe32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.at(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
            if (bytesPerPixel == 4) out.push_back(p.a);
            written += bytesPerPixel;
        }
        for (; written < rowBytes; ++written) out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> EncodeBmp24(const Image& image) { return EncodeBmp(image, 3); }
std::vector<std::uint8_t> EncodeBmp32(const Image& image) { return EncodeBmp(image, 4); }

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "resgen: cannot create %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the expression so that the file is closed even after a failed write.
    // Its result counts because buffered bytes may reach the disk only then.
    ok = (std::fclose(file) == 0) && ok;
    if (!ok) std::fprintf(stderr, "resgen: cannot write %s\n", path.c_str());
    return ok;
}

std::vector<std::uint8_t> EncodePng(const Image& image) {
    std::vector<std::uint8_t> bytes;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    // cairo reports failure through an error surface rather than a null pointer, so the status is
    // asked and the surface still destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return bytes;
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are stepped by cairo's own stride, which may be larger than width * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.at(x, y);
            // cairo stores premultiplied alpha
            std::uint32_t r = p.r * p.a / 255, g = p.g * p.a / 255, b = p.b * p.a / 255;
            // An ARGB32 pixel is one 32-bit word in the machine's byte order with alpha on top.
            // White at alpha 128 has become 128 in each channel, so the word is 0x80808080.
            row[x] = (std::uint32_t(p.a) << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // cairo has to be told of pixels changed behind its back before it reads the surface again.
    cairo_surface_mark_dirty(surface);
    auto append = [](void* closure, const unsigned char* chunk, unsigned int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
        out->insert(out->end(), chunk, chunk + length);
        return CAIRO_STATUS_SUCCESS;
    };
    // Clearing drops a half-written stream, so that empty reliably means failure.
    if (cairo_surface_write_to_png_stream(surface, append, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
    cairo_surface_destroy(surface);
    return bytes;
}

bool WritePng(const std::string& path, const Image& image) {
    const std::vector<std::uint8_t> bytes = EncodePng(image);
    // Checked before WriteFile opens the path, so a failed encoding does not truncate an existing
    // file.
    if (bytes.empty()) {
        std::fprintf(stderr, "resgen: cannot encode %s\n", path.c_str());
        return false;
    }
    return WriteFile(path, bytes);
}

}  // namespace resgen
