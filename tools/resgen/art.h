// The program's pictures: frame, buttons, swatches, titles, screens, cursor and icon.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/resgen/image.h"
#include "tools/resgen/resource_set.h"

namespace resgen {

// The swatch of a shade button face: every pixel of this square holds the shade's colour exactly.
constexpr int kSwatchLeft = 14, kSwatchTop = 14, kSwatchSize = 36;

struct ArtSources {
    std::string artDir;    // resources/art
    std::string pagesDir;  // resources/pages
};

// Renders an SVG file of the art folder at its size; empty (after a message) when it fails.
std::optional<Image> RenderArt(const ArtSources& src, const std::string& file, int w, int h,
                               const std::string& substitutions = {});

// The full pictures the buttons sit on, so that each button's rounded corners show what lies behind it.
struct Backdrops {
    Image frame;   // 1024 x 768, cut into the two border strips
    Image intro;   // 460 x 468
    Image about;   // 360 x 360
    Image ending;  // 1024 x 768
    Image titles;  // the English title strip, which each language's own is compared with
};

// The title strip: 52 cells of 196 x 48, stacked; cells 0 to 25 name the pages.
constexpr int kTitleCellWidth = 196, kTitleCellHeight = 48, kTitleCells = 52, kTitledCells = 26;

// The 26 page names of titles.txt, by cell; empty (after a message) when the file is not sound.
std::optional<std::vector<std::string>> ReadTitleNames(const ArtSources& src);
// One title cell: the label (title.svg's NAME, text or tspans) at a size over the frame behind it.
std::optional<Image> RenderTitleCell(const ArtSources& src, const Image& backdrop, const std::string& nameMarkup,
                                     int size);
// The part of the frame a title cell is shown over.
Image TitleBackdrop(const Backdrops& backdrops);

bool AddScreens(const ArtSources& src, ResourceSet& out, Image& contact, const std::string& iconPngPath,
                Backdrops& backdrops);
bool AddTitles(const ArtSources& src, ResourceSet& out, Image& contact, Backdrops& backdrops);
bool AddButtons(const ArtSources& src, ResourceSet& out, Image& contact, const Backdrops& backdrops);
bool AddSwatches(const ArtSources& src, ResourceSet& out, Image& contact, const Backdrops& backdrops);

// Flattens a picture with alpha onto an opaque backdrop colour.
Image Opaque(const Image& picture, Rgba backdrop);

// Lays the pictures out on a contact sheet as they are made.
void AddToContact(Image& contact, const Image& picture);

std::string HexColour(int r, int g, int b);

}  // namespace resgen
