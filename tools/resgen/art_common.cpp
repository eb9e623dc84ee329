/*
 * Turns SVG templates into pictures by replacing keys in their text before rendering, and holds
 * the flattening, colour text and contact sheet packing that the resource builders share.
 */
#include "tools/resgen/art.h"

#include <cstdio>
#include <sstream>

#include "tools/resgen/svg_render.h"

namespace resgen {

std::optional<Image> RenderArt(const ArtSources& src, const std::string& file, int w, int h,
                               const std::string& substitutions) {
    std::optional<std::string> text = ReadText(src.artDir + "/" + file);
    if (!text) return std::nullopt;
    // substitutions: "key=value;key=value"
    std::istringstream pairs(substitutions);
    std::string pair;
    while (std::getline(pairs, pair, ';')) {
        // Only the first '=' splits a pair, so a value may hold more of them, as markup attributes
        // do; a ';' ends the value.
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos) *text = Substitute(*text, pair.substr(0, eq), pair.substr(eq + 1));
    }
    *text = Substitute(*text, "W", std::to_string(w));
    *text = Substitute(*text, "H", std::to_string(h));
    return RenderSvg(*text, w, h, file);
}

Image Opaque(const Image& picture, Rgba backdrop) {
    Image out(picture.width, picture.height, backdrop);
    BlendOver(out, picture);
    for (Rgba& p : out.pixels) p.a = 255;
    return out;
}

std::string HexColour(int r, int g, int b) {
    // Seven characters, '#' and three pairs of hex digits, plus the terminating zero; the masks
    // below keep each channel to two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", r & 0xFF, g & 0xFF, b & 0xFF);
    return text;
}

void AddToContact(Image& contact, const Image& picture) {
    // a simple shelf packer: rows of pictures, left to right, 8 px apart
    static int cursorX = 8, cursorY = 8, rowHeight = 0;
    // The position is static and carries over between calls. On a sheet 2400 wide, pictures of
    // 1024, 460 and 360 go to x = 8, 1040 and 1508; the next, 1024 wide, would end past the edge
    // from 1876 and starts a new row.
    if (cursorX + picture.width + 8 > contact.width) {
        cursorX = 8;
        cursorY += rowHeight + 8;
        rowHeight = 0;
    }
    // A picture that would run off the bottom is left off the sheet without failing the run.
    if (cursorY + picture.height > contact.height) return;
    Image shown = picture;
    for (Rgba& p : shown.pixels) p.a = 255;
    contact.paste(shown, cursorX, cursorY);
    cursorX += picture.width + 8;
    if (picture.height > rowHeight) rowHeight = picture.height;
}

}  // namespace resgen
