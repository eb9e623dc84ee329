/*
 * Builds the full-screen pictures, the frame's border strips, the cursor, the icon and the strip
 * of page titles, and adds them to the resource set. AddScreens has to run first: it fills the
 * backdrops, and AddTitles cuts the ground behind each title out of the frame stored there.
 * AddTitles in turn leaves its finished strip in the backdrops for later steps. What is made is
 * also laid on the contact sheet, apart from the border strips, for which the whole frame stands
 * in, and the large icon, which goes to a PNG file.
 */
#include <cstdio>
#include <fstream>
#include <vector>

#include "pages/screen_geometry.h"
#include "tools/resgen/art.h"
#include "tools/resgen/svg_render.h"

namespace resgen {
namespace {

constexpr int kCursorHotX = 2, kCursorHotY = 29;  // the tip of the brush

// The 24-bit encoding drops alpha, so callers pass pictures that Opaque has already flattened.
bool AddBitmap(ResourceSet& out, Image& contact, const std::string& name, const Image& picture) {
    out.addNamed("BITMAP", name, EncodeBmp24(picture));
    AddToContact(contact, picture);
    return true;
}

}  // namespace

bool AddScreens(const ArtSources& src, ResourceSet& out, Image& contact, const std::string& iconPngPath,
                Backdrops& backdrops) {
    const Rgba white{255, 255, 255, 255};
    auto frame = RenderArt(src, "frame.svg", 1024, 768);
    auto intro = RenderArt(src, "intro.svg", 460, 468);
    auto about = RenderArt(src, "about.svg", 360, 360);
    auto ending = RenderArt(src, "ending.svg", 1024, 768);
    auto dots = RenderArt(src, "dots.svg", 8, 8);
    auto cursor = RenderArt(src, "cursor.svg", 32, 32);
    auto icon = RenderArt(src, "icon.svg", 48, 48);
    auto iconLarge = RenderArt(src, "icon.svg", 128, 128);
    // Everything is rendered before anything is stored, so a failed picture leaves the resource
    // set, the contact sheet and the backdrops untouched.
    if (!frame || !intro || !about || !ending || !dots || !cursor || !icon || !iconLarge) return false;

    backdrops.frame = Opaque(*frame, white);
    backdrops.intro = Opaque(*intro, white);
    backdrops.about = Opaque(*about, white);
    backdrops.ending = Opaque(*ending, white);

    // The frame is one picture; the two strips are its four bands, so the bands meet at the corners.
    constexpr int width = layout::kScreenWidth;
    constexpr int band = layout::kFrameWidth;
    constexpr int height = layout::kPageHeight;
    // The top band fills rows 0 to band - 1 of this strip and the bottom band the rows from band
    // on; the side strip below holds left and right in the same way, side by side.
    Image topBottom(width, 2 * band);
    topBottom.paste(backdrops.frame.crop(0, 0, width, band), 0, 0);
    topBottom.paste(backdrops.frame.crop(0, layout::kPageBottom, width, band), 0, band);
    Image leftRight(2 * band, height);
    // The side bands start at the page's top and are only as high as the page.
    leftRight.paste(backdrops.frame.crop(0, layout::kPageTop, band, height), 0, 0);
    leftRight.paste(backdrops.frame.crop(layout::kPageRight, layout::kPageTop, band, height), band, 0);
    AddToContact(contact, backdrops.frame);
    out.addNamed("BITMAP", "TopBottomBorder", EncodeBmp24(topBottom));
    out.addNamed("BITMAP", "LeftRightBorder", EncodeBmp24(leftRight));

    AddBitmap(out, contact, "IntroScr", backdrops.intro);
    AddBitmap(out, contact, "AboutTextFrame", backdrops.about);
    AddBitmap(out, contact, "EndingScrn", backdrops.ending);
    AddBitmap(out, contact, "DotPattern", Opaque(*dots, white));

    std::vector<std::uint8_t> cursorBytes;
    // The hot spot goes before the bitmap as two little-endian 16-bit numbers: 2 and 29 become the
    // bytes 02 00 1D 00. A complete 32-bit BMP follows, which keeps the cursor's alpha.
    PutLe16(cursorBytes, kCursorHotX);
    PutLe16(cursorBytes, kCursorHotY);
    const std::vector<std::uint8_t> cursorBmp = EncodeBmp32(*cursor);
    cursorBytes.insert(cursorBytes.end(), cursorBmp.begin(), cursorBmp.end());
    out.addNamed("CURSOR", "EditCursor", cursorBytes);
    // AddToContact forces every pixel opaque, which would show the hidden colours of transparent
    // ones, so the cursor and the icon are first flattened onto grey.
    AddToContact(contact, Opaque(*cursor, {200, 200, 200, 255}));

    out.addNamed("ICON", "ZRKIcon", EncodeBmp32(*icon));
    AddToContact(contact, Opaque(*icon, {200, 200, 200, 255}));
    // By now all resources are added, so a false result here means only that the PNG could not be
    // written.
    return WritePng(iconPngPath, *iconLarge);
}

// A name's place in the file decides its cell: the first line that is neither blank nor starts
// with '#' names cell 0, the next one cell 1. The count must match exactly, since a missing or
// extra line would shift or drop titles.
std::optional<std::vector<std::string>> ReadTitleNames(const ArtSources& src) {
    std::ifstream list(src.pagesDir + "/titles.txt");
    if (!list) {
        std::fprintf(stderr, "resgen: cannot read %s/titles.txt\n", src.pagesDir.c_str());
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') names.push_back(line);
    if (names.size() != kTitledCells) {
        std::fprintf(stderr, "resgen: titles.txt names %zu pages, not 26\n", names.size());
        return std::nullopt;
    }
    return names;
}

// The cut ends at x = 414 + 196 = 610 and y = 701 + 48 = 749, inside the 1024 x 768 frame, as crop
// requires.
Image TitleBackdrop(const Backdrops& backdrops) {
    // the strip is shown at (414, 701) on the bottom band; a blank cell shows the frame itself
    return backdrops.frame.crop(414, 701, kTitleCellWidth, kTitleCellHeight);
}

// nameMarkup passes through RenderArt's list of pairs, so it must not contain a ';'. The label is
// laid over a copy of the backdrop, which leaves the caller's picture clean for the next cell.
std::optional<Image> RenderTitleCell(const ArtSources& src, const Image& backdrop, const std::string& nameMarkup,
                                     int size) {
    auto label = RenderArt(src, "title.svg", kTitleCellWidth, kTitleCellHeight,
                           "NAME=" + nameMarkup + ";SIZE=" + std::to_string(size) + ";BACKDROP=none");
    if (!label) return std::nullopt;
    Image cell = backdrop;
    BlendOver(cell, *label);
    for (Rgba& p : cell.pixels) p.a = 255;
    return cell;
}

bool AddTitles(const ArtSources& src, ResourceSet& out, Image& contact, Backdrops& backdrops) {
    const auto names = ReadTitleNames(src);
    if (!names) return false;
    const Image backdrop = TitleBackdrop(backdrops);
    Image titles(kTitleCellWidth, kTitleCellHeight * kTitleCells);
    // Every cell first gets the bare frame; cells 0 to 25 are then replaced by titled ones and 26
    // to 51 stay blank.
    for (int cell = 0; cell < kTitleCells; ++cell) titles.paste(backdrop, 0, cell * kTitleCellHeight);
    for (int cell = 0; cell < kTitledCells; ++cell) {
        const std::string& name = (*names)[cell];
        // Longer names get smaller type: up to 7 bytes 30, 8 or 9 bytes 25, beyond that 20. size()
        // counts bytes, so an accented letter in UTF-8 counts as two.
        const int size = name.size() <= 7 ? 30 : name.size() <= 9 ? 25 : 20;
        auto cellImage = RenderTitleCell(src, backdrop, name, size);
        if (!cellImage) return false;
        titles.paste(*cellImage, 0, cell * kTitleCellHeight);
    }
    out.addNamed("BITMAP", "Titles", EncodeBmp24(titles));
    // The 26 titled cells are shown as two columns of 13, each 13 * 48 = 624 pixels high; the
    // blank half of the strip is left out.
    AddToContact(contact, titles.crop(0, 0, kTitleCellWidth, kTitleCellHeight * 13));
    AddToContact(contact, titles.crop(0, kTitleCellHeight * 13, kTitleCellWidth, kTitleCellHeight * 13));
    // The move empties titles, so it comes after the encoding and the crops.
    backdrops.titles = std::move(titles);
    return true;
}

}  // namespace resgen
