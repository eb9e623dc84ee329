// The program's pictures: frame, buttons, swatches, titles, screens, cursor and icon.
#pragma once
#include <optional>
#include <string>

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
};

bool AddScreens(const ArtSources& src, ResourceSet& out, Image& contact, const std::string& iconPngPath,
                Backdrops& backdrops);
bool AddTitles(const ArtSources& src, ResourceSet& out, Image& contact, const Backdrops& backdrops);
bool AddButtons(const ArtSources& src, ResourceSet& out, Image& contact, const Backdrops& backdrops);
bool AddSwatches(const ArtSources& src, ResourceSet& out, Image& contact, const Backdrops& backdrops);

// Lays the pictures out on a contact sheet as they are made.
void AddToContact(Image& contact, const Image& picture);

std::string HexColour(int r, int g, int b);

}  // namespace resgen
