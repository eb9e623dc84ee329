/*
 * Turns SVG text into straight-alpha pictures, with text and compositing helpers for the steps
 * before and after. ReadText loads a document, Substitute and EscapeXml prepare its text,
 * RenderSvg draws it, and BlendOver lays one picture on another. A failed read or render is
 * reported on stderr and comes back as an empty optional. Nothing is kept between calls.
 */
#include "tools/resgen/svg_render.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace resgen {

std::optional<Image> RenderSvg(const std::string& svgText, int width, int height, const std::string& what) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgText.data()),
                                                   svgText.size(), &error);
    if (!handle) {
        std::fprintf(stderr, "resgen: %s: %s\n", what.c_str(), error ? error->message : "unreadable SVG");
        if (error) g_error_free(error);
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo hands back an error surface rather than null, so failure shows only in the status.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "resgen: %s: cannot create a %dx%d surface\n", what.c_str(), width, height);
        cairo_surface_destroy(surface);
        g_object_unref(handle);
        return std::nullopt;
    }
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(width), double(height)};
    const gboolean rendered = rsvg_handle_render_document(handle, cr, &viewport, &error);
    // The drawing is in the surface by now, so context and handle go before the result is checked;
    // the paths below have only the surface left to destroy.
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!rendered) {
        std::fprintf(stderr, "resgen: %s: %s\n", what.c_str(), error ? error->message : "render failed");
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface);
    Image image(width, height, {0, 0, 0, 0});
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
        for (int x = 0; x < width; ++x) {
            // Each pixel is one native-endian word with alpha on top, so the shifts hold on either
            // byte order. 0x80800000 gives a = 128 and red 128 * 255 / 128 = 255.
            const std::uint32_t v = row[x];
            const std::uint32_t a = v >> 24;
            Rgba& p = image.at(x, y);
            p.a = static_cast<std::uint8_t>(a);
            // Skips a division by zero; the colour stays at the zeros the image was filled with.
            if (a == 0) continue;
            // undo cairo's premultiplied alpha
            p.r = static_cast<std::uint8_t>(((v >> 16) & 0xFF) * 255 / a);
            p.g = static_cast<std::uint8_t>(((v >> 8) & 0xFF) * 255 / a);
            p.b = static_cast<std::uint8_t>((v & 0xFF) * 255 / a);
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "resgen: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Substitute(std::string text, const std::string& key, const std::string& value) {
    const std::string marker = "{{" + key + "}}";
    // The search resumes after the inserted value, so a value containing its own marker is not
    // expanded again and the loop ends.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
    return text;
}

std::string EscapeXml(const std::string& text) {
    std::string out;
    // One pass over the input, so the ampersand of an entity just written is not escaped again.
    // Quotes pass through unchanged.
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

void BlendOver(Image& dst, const Image& src, int x, int y) {
    for (int row = 0; row < src.height; ++row)
        for (int col = 0; col < src.width; ++col) {
            const int tx = x + col, ty = y + row;
            // Parts of src that fall outside dst are clipped, so x and y may be negative.
            if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
            const Rgba& s = src.at(col, row);
            Rgba& d = dst.at(tx, ty);
            const int sa = s.a, da = d.a;
            const int outA = sa + da * (255 - sa) / 255;
            if (outA == 0) {
                d = {0, 0, 0, 0};
                continue;
            }
            // Colours are weighted by alpha, then divided by outA, which is why zero was handled
            // above. White at alpha 128 over opaque black: outA = 128 + 127 = 255, and each
            // channel is 255 * 128 / 255 = 128.
            auto mix = [&](int sc, int dc) { return (sc * sa + dc * da * (255 - sa) / 255) / outA; };
            d = {std::uint8_t(mix(s.r, d.r)), std::uint8_t(mix(s.g, d.g)), std::uint8_t(mix(s.b, d.b)),
                 std::uint8_t(outA)};
        }
}

}  // namespace resgen
